#pragma once
#include <QString>

namespace tabulex {

class ChartPicture;

// Writes a chart to a file as the other saved types are written: complete or
// not at all (a temporary file renamed over the target), the type chosen by
// the extension ("png", "svg" or "pdf"). Errors throw FileCreationError
// naming the file.
class ChartFileWriter {
 public:
  static QString fileTypes();  // the save dialog's list: "Imagen PNG|*.png|..."
  static QString extensionOfType(int filterIndex);  // 1-based; empty outside the list
  static void write(const QString& path, const QString& extension, const ChartPicture& picture);
};

}  // namespace tabulex
