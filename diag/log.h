// The diagnostic log log.txt and the reports of system errors and failed internal checks.
#pragma once

int LogMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
int OpenLog();
// Off again, as before OpenLog. Tests only.
void CloseLogForTests();
void LogLastError();
void ClearLastError();
void ReportAssertionFailure(const char* expression, const char* file, unsigned line);
