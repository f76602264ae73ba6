#pragma once
// The drawing kit of the default skin: one palette, one font, and the few
// shapes every window's pictures are made of.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <functional>

namespace zv::skingen {

namespace palette {
inline const QColor kBrand{0x25, 0x6B, 0xE8};       // primary blue
inline const QColor kBrandLight{0x4A, 0x8D, 0xFF};
inline const QColor kBrandDark{0x1B, 0x4F, 0xC4};
inline const QColor kViolet{0x6C, 0x4B, 0xE6};      // gradient partner of the brand blue
inline const QColor kAccent{0xFF, 0x7A, 0x2F};      // gifts, VIP, highlights
inline const QColor kPanel{0xF4, 0xF7, 0xFC};
inline const QColor kPanelDark{0xE8, 0xEE, 0xF7};
inline const QColor kBorder{0xCC, 0xD6, 0xE4};
inline const QColor kText{0x1F, 0x2D, 0x3D};
inline const QColor kTextSoft{0x6B, 0x7A, 0x8C};
inline const QColor kDisabled{0xB8, 0xC2, 0xD0};
inline const QColor kDanger{0xE8, 0x3A, 0x3A};
inline const QColor kOk{0x2E, 0xB8, 0x6B};
}  // namespace palette

// Device pixels per logical pixel of the pictures drawn from now on: 1 for
// the skin itself, 2 for its "@2x" set for high-density screens.
void SetPixelRatio(int ratio);
// A transparent ARGB picture of w x h logical pixels at the current ratio.
QImage NewImage(int w, int h);
// The picture's rectangle in logical pixels.
QRect LogicalRect(const QImage& image);
// A painter with antialiasing and smooth pictures switched on.
void Prepare(QPainter& p);
QFont SkinFont(int pixelSize, bool bold = false);

// A strip of `slices` faces of w x h side by side, each drawn by `paint` with
// its state 0..3 (normal, hover, pressed, disabled) and whether it is one of
// the "on" four that follow the first four.
using PaintSlice = std::function<void(QPainter& p, const QRectF& slice, int state, bool on)>;
QImage SliceStrip(int w, int h, int slices, const PaintSlice& paint);

// A w x h bar: a vertical gradient with a hairline along its top or bottom edge.
enum class Edge { Top, Bottom };
QImage PanelBar(int w, int h, const QColor& top, const QColor& bottom, const QColor& line, Edge lineAt);

// An edit box's frame: white, with a blue border and a soft inner ring when focused.
void PaintEditFrame(QPainter& p, const QRectF& r, qreal radius, bool focused);

// The brand mark: a play sign on a white tile.
void PaintLogo(QPainter& p, const QRectF& r);

enum class ButtonKind { Primary, Secondary, Ghost, Accent };

// One button face in state 0..3 (normal, hover, pressed, disabled).
void PaintButtonFace(QPainter& p, const QRectF& r, ButtonKind kind, int state, qreal radius);
// A strip of the four states, each w x h, with an optional caption.
QImage ButtonStrip(int w, int h, ButtonKind kind, const QString& caption = {}, qreal radius = 4);

// Check box or radio button, 8 slices (off: normal/hover/pressed/disabled, then on).
QImage CheckStrip(int size, bool radio);

// Caption buttons drawn on a coloured bar: 4 states of a glyph.
enum class Glyph { Minimise, Maximise, Restore, Close, Menu, Back };
QImage GlyphStrip(int w, int h, Glyph glyph, bool light);

// A vertical gradient between two colours across the rectangle.
void FillVertical(QPainter& p, const QRectF& r, const QColor& top, const QColor& bottom, qreal radius = 0);
void FillHorizontal(QPainter& p, const QRectF& r, const QColor& left, const QColor& right, qreal radius = 0);

// Stroked line icons in a square (for tool buttons).
enum class Icon { User, Lock, Mic, MicOff, Speaker, SpeakerOff, Camera, CameraOff, Snapshot, Gear, Sliders, Gift, Flower,
                  Chat, Star, Heart, Info, Warning, Globe, Music, Smile, Font, Scissors, Bank, Home, Crown, Menu,
                  Signal, Game, Bell, Clock, Dice, Megaphone, PopOut, Trash, Funnel, ChevronDown, ChevronRight,
                  ScrollDown, Pause, Door };
void PaintIcon(QPainter& p, const QRectF& r, Icon icon, const QColor& colour, qreal stroke = 1.6);

// An icon button: transparent face, soft tint on hover and press. A toggle has
// eight slices, the "on" four showing `onIcon` over a steady tint (`onTint`,
// default the surface's own highlight).
enum class Surface { Light, Dark };
struct IconButton {
    Icon icon;
    Surface surface = Surface::Light;
    bool toggle = false;
    Icon onIcon = icon;
    QColor onTint = {};
    qreal scale = 0.66;  // icon side relative to the button's smaller side
};
QImage IconButtonStrip(int w, int h, const IconButton& button);

// A four-state button whose picture carries an icon and a caption, centred together.
QImage LabelledButtonStrip(int w, int h, ButtonKind kind, Icon icon, const QString& caption, qreal radius = 4);

// Two strips side by side (a four-slice "off" strip and its "on" strip).
QImage JoinStrips(const QImage& left, const QImage& right);

}  // namespace zv::skingen
