/*
 * Shared GStreamer helpers: one-time initialisation, with test media registered when ZV_TEST_MEDIA
 * is 1, pipeline parsing that gives nullptr on any error, lookup of children by name, and a bus
 * handler that logs and counts error messages and drops every message.
 */
#include "outside/avmodule/gst_support.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "outside/avmodule/test_media.h"

namespace zv::av {

bool TestMediaEnabled() {
    const char* value = std::getenv("ZV_TEST_MEDIA");
    // Only the exact value "1" enables test media.
    return value && std::strcmp(value, "1") == 0;
}

void EnsureGst() {
    static std::once_flag once;
    // Safe to call from every constructor; test media registers after gst_init.
    std::call_once(once, [] {
        gst_init(nullptr, nullptr);
        if (TestMediaEnabled()) RegisterTestMedia();
    });
}

GstElement* ParsePipeline(const std::string& description) {
    GError* error = nullptr;
    GstElement* pipeline = gst_parse_launch(description.c_str(), &error);
    // A partial pipeline returned along with an error is released, and nullptr is returned.
    if (error) {
        g_error_free(error);
        if (pipeline) gst_object_unref(pipeline);
        return nullptr;
    }
    return pipeline;
}

GstPtr<GstElement> ChildByName(GstElement* bin, const char* name) {
    // Holds a new reference, or null when no child has that name.
    return GstPtr<GstElement>(gst_bin_get_by_name(GST_BIN(bin), name));
}

void DropBusMessages(GstElement* pipeline, std::atomic<int>* errors) {
    GstPtr<GstBus> bus(gst_element_get_bus(pipeline));
    // A sync handler runs on the thread that posts the message, so nothing piles up on the bus.
    gst_bus_set_sync_handler(
        bus.get(),
        [](GstBus*, GstMessage* message, gpointer data) {
            if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
                GError* error = nullptr;
                gst_message_parse_error(message, &error, nullptr);
                g_printerr("media engine: %s: %s\n", GST_OBJECT_NAME(GST_MESSAGE_SRC(message)),
                           error ? error->message : "error");
                if (error) g_error_free(error);
                // A null errors pointer only logs.
                if (data) ++*static_cast<std::atomic<int>*>(data);
            }
            // Dropping is the handler's unref; a kept message would keep its
            // element, and with it the whole pipeline and its socket, alive.
            gst_message_unref(message);
            return GST_BUS_DROP;
        },
        errors, nullptr);
}

}  // namespace zv::av
