#pragma once

// A request answered "200 OK" whose body could not be read (it does not
// parse, or it is not what was asked for): not a RequestResult of the
// connection, which only sees the status line, but the result a fetch
// returns when its manager could not take the answer. Anything kept from
// before stays unused: an old or empty holder is not the server's list.
constexpr int kUnreadableAnswer = 5;
