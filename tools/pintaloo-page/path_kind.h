// What is at a path, looked at before the page tool opens it: anything but a regular file is
// refused at once (a named pipe would hold the tool until someone opened its other end).
#pragma once
#include <string>

enum class PathKind { Missing, Unreadable, File, Folder, Pipe, Socket, Device, Other };

// Missing and Unreadable come with the reason in error.
PathKind LookUpPath(const char* path, std::string& error);
