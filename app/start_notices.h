// What a parent needs to hear once at the start, on standard error and in the log: pages this user
// cannot open (and so never sees), and a run as root with another user's home.
#pragma once

void ReportStartNotices();
