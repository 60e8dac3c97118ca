// The probe viewer's long work and pictures: a progress dialog for saving and opening
// recordings, and the visible diagram exported as a picture (PNG, or the form its name asks for)
// or an SVG drawing.

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <memory>

#include "tabparts/ProbeViewer.h"
#include "controls/DImage.h"
#include "services/File.h"
#include "frame/FileDialog.h"
#include "services/Files.h"
#include "instruments/ProbeFile.h"

namespace {
// The dialog shows after this long, so short work does not flash it.
constexpr int ProgressShowsAfterMs = 400, ProgressStepMs = 50;
}  // namespace

TProbeProgress TfProbe::ProgressDialog(const QString& Text) {
  auto Dialog = std::make_shared<QProgressDialog>(Text, "Cancel", 0, 1000, this);
  Dialog->setObjectName("ProgressDialog");
  Dialog->setWindowTitle("Probe");
  Dialog->setWindowModality(Qt::WindowModal);
  Dialog->setMinimumDuration(ProgressShowsAfterMs);
  Dialog->setAutoReset(false);
  Dialog->setValue(0);
  auto Clock = std::make_shared<QElapsedTimer>();
  Clock->start();
  // The dialog goes with the last copy of the function, when the work is done.
  return [Dialog, Clock, LastMs = int64_t(-ProgressStepMs)](double Done) mutable {
    if (Clock->elapsed() - LastMs < ProgressStepMs) return !Dialog->wasCanceled();
    LastMs = Clock->elapsed();
    Dialog->setValue(int(Done * 1000));  // shows the dialog when due, and lets the window paint
    QApplication::processEvents();
    return !Dialog->wasCanceled();
  };
}

void TfProbe::ExportPicture1Click() {
  if (ExportFileName.empty()) ExportFileName = ShortDir(UserAppDir + "Probe.png");
  if (!ExecuteFileDialog(*ExportDialog1, ExportFileName)) return;
  ExportPicture(ExpandDir(ExportFileName));
}

bool TfProbe::ExportPicture(const std::string& FileName) {
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  std::string Ext = ExtractFileExt(FileName);
  for (char& C : Ext) C = char(std::tolower(static_cast<unsigned char>(C)));
  if (Ext == ".svg") {
    QSvgGenerator Drawing;
    Drawing.setOutputDevice(&Buffer);
    Drawing.setSize(ImageP->size());
    Drawing.setViewBox(QRect(QPoint(0, 0), ImageP->size()));
    Drawing.setTitle("Probe");
    QPainter Painter(&Drawing);
    DrawDiagram(Painter);
  } else {
    QImage Picture(ImageP->size(), QImage::Format_RGB32);
    QPainter Painter(&Picture);
    DrawDiagram(Painter);
    Painter.end();
    // The form the name's extension asks for where Qt writes it (".jpg", ".bmp"), else PNG, so
    // that a file's content is what its name says.
    const QByteArray Form = QByteArray::fromStdString(Ext.empty() ? std::string() : Ext.substr(1));
    Picture.save(&Buffer, QImageWriter::supportedImageFormats().contains(Form) ? Form.constData() : "PNG");
  }
  Buffer.close();
  if (Ext == ".svg") {  // the drawing's size in pixels, as the diagram has it, not in rounded millimetres
    QString Text = QString::fromUtf8(Bytes);
    Text.replace(QRegularExpression(R"(<svg width="[^"]*" height="[^"]*")"),
                 QString(R"(<svg width="%1" height="%2")").arg(ImageP->width()).arg(ImageP->height()));
    Bytes = Text.toUtf8();
  }
  TFile File;  // through a copy, so a failed write leaves an older picture whole
  if (!File.Open(FileName, fmRewrite, FileFlagNoByteOrderMark)) return false;
  File.BlockWrite(Bytes.constData(), Bytes.size());
  File.Truncate();
  return File.Close(true, false);
}
