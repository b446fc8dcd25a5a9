#pragma once
// Writing the generator's files: folders are made as needed, and a failure is reported on
// stderr with the file's name. Every writer returns false on failure.

#include "framework/images/ImageLib.h"

#include <string>

namespace Mivo::ContentGen {

bool WriteBytes(const std::string& path, const std::string& bytes);
// Text as given: the caller chooses the line ends.
bool WriteTextFile(const std::string& path, const std::string& text);
// PNG or JPEG by the path's extension.
bool WritePicture(const std::string& path, const ImageLib::Image& picture);
// Every LF of `text` as CR LF (the data files' line end).
std::string WithCrLf(const std::string& text);

} // namespace Mivo::ContentGen
