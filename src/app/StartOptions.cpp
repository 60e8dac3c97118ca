/*
 * Scans the arguments after the program name for a Device parameter; a later one overrides an
 * earlier one.
 */
#include "app/StartOptions.h"

TStartOptions ReadStartOptions(const QStringList& Arguments) {
  TStartOptions Options;
  for (int i = 1; i < Arguments.size(); ++i) {
    QString Argument = Arguments[i];
    if (Argument.startsWith('-') || Argument.startsWith('/')) Argument.remove(0, 1);
    const qsizetype Equals = Argument.indexOf('=');
    // Requiring Equals > 0 rejects an empty name, so "=x" is skipped.
    if (Equals > 0 && Argument.left(Equals).compare("Device", Qt::CaseInsensitive) == 0)
      Options.Device = Argument.mid(Equals + 1);
  }
  return Options;
}
