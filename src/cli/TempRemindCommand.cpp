#include "cli/CliCommand.h"
#include "cli/RemindList.h"

// Until the engine's commands join it, "remind" has only "list".
static const CliCommand remindCommand("remind", "remind list [--file F] [--today YYYY-MM-DD] [--width N] [--limit N]",
                                      [](const QStringList& args) {
                                          if (args.value(0) == QStringLiteral("list"))
                                              return RunRemindList(args.mid(1));
                                          cliErr(QStringLiteral("Käyttö: tiksu remind list ..."));
                                          return kCliBadInput;
                                      });
