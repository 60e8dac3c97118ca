/*
 * Shows a PNG from the program's Graphics folder in a label, and clears the label when it can't be
 * read.
 */
#include "app/TabPictures.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>

QString GraphDir() { return QCoreApplication::applicationDirPath() + "/Graphics/"; }

bool LoadTabPicture(QLabel* Control, const QString& Folder, const QString& BaseName) {
  QImageReader Reader(Folder + BaseName + ".png");
  const QImage Picture = Reader.read();
  // A file that is missing or can't be decoded gives a null image.
  if (Picture.isNull()) {
    Control->clear();
    return false;
  }
  Control->setPixmap(QPixmap::fromImage(Picture));
  return true;
}
