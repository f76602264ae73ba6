#pragma once
// Messages the video windows post to themselves from the engine's threads,
// and their timers.
namespace zv {

enum VideoMessage : unsigned {
    UM_VIDEO_START_PACING = 9601,   // the first queued picture: start the pacing timer
    UM_VIDEO_SNAPSHOT = 9602,       // lParam: SnapshotFiles*, a snapshot was written
    UM_VIDEO_POPUP_RENDERER = 9603, // the pop-up opens its renderer for the remembered size
    UM_VIDEO_PREVIEW = 9604,        // the camera page's preview has a new picture
    UM_VIDEO_DOUBLE_CLICK = 9605,   // the view: the window was double-clicked
};

enum VideoTimer : unsigned {
    kPacingTimer = 1,
    kMeterTimer = 2,
};

}  // namespace zv
