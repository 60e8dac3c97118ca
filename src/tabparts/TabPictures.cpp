/*
 * Locates the tab pictures' folder and shows one PNG in a label, emptying the label when the file
 * cannot be read.
 */
#include "tabparts/TabPictures.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>

#include "services/Files.h"

// GraphDir once the paths are known; the program's own folder before.
QString GraphicsFolder() {
  return GraphDir.empty() ? QCoreApplication::applicationDirPath() + "/Graphics/" : QString::fromStdString(GraphDir);
}

bool LoadTabPicture(QLabel* Control, const QString& Folder, const QString& BaseName) {
  QImageReader Reader(Folder + BaseName + ".png");
  const QImage Picture = Reader.read();
  // Missing or undecodable: the label is cleared rather than keeping an old picture.
  if (Picture.isNull()) {
    Control->clear();
    return false;
  }
  Control->setPixmap(QPixmap::fromImage(Picture));
  return true;
}
