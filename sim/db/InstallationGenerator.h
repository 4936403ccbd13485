#pragma once

#include <QString>

class SimDatabase;

// Builds a large synthetic installation for performance work: `terminals` IP
// amplifiers (ids 1..N) plus max(2, N/100) terminals of every other family, an
// admin account and the default levels. Replaces all terminal rows.
namespace InstallationGenerator {

// `microphones` > 0 sets the number of M35 microphones instead of max(2, N/100).
bool generate(SimDatabase &db, int terminals, QString *error, int microphones = 0);
// Replaces the sound-source tasks with `tasks` generated ones (ids 1..N) of
// every category, the timer tasks in schemes 1 and 2 (which it creates if
// missing), targeting the installation's first amplifiers.
bool generateTasks(SimDatabase &db, int tasks, QString *error);
// Gives the first microphone books of `entries` rows each: call and transfer
// book the next microphones, monitor list the first amplifiers, plans the
// first tasks, broadcast regions; creates that many call-service groups
// (transfer choices) and regions when the installation has fewer.
bool generateMicBooks(SimDatabase &db, int entries, QString *error);

}  // namespace InstallationGenerator
