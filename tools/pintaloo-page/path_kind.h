// What is at a path, looked at before the page tool opens it: anything but a regular file is
// refused at once (a named pipe would hold the tool until someone opened its other end).
#pragma once
#include <string>

enum class PathKind { Missing, Unreadable, File, Folder, Pipe, Socket, Device, Link, Other };

// Missing and Unreadable come with the reason in error. A link is followed: reading through one is
// harmless.
PathKind LookUpPath(const char* path, std::string& error);
// The same for a path about to be written, where a link is itself what is there (Link, dangling or
// not): the new file is renamed over the path, and would replace the link.
PathKind LookUpOutputPath(const char* path, std::string& error);
