#pragma once

struct CtlOptions;

// The commands of talkback-ctl besides backup and export-logs.
namespace ctlcommands {

// `list FAMILY [--format table|csv|json]`
int list(const CtlOptions &options);
// `task start|stop ID`
int task(const CtlOptions &options);
// `status [--fail-if-offline N]`
int status(const CtlOptions &options);

}  // namespace ctlcommands
