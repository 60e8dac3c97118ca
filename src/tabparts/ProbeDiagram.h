#pragma once
// Drawing helpers shared by the probe viewer's two diagrams.

class QPainter;
class QString;

// Text with its top left corner at X, Y.
void WriteAt(QPainter& Painter, int X, int Y, const QString& Text);
