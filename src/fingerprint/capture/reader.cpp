#include "fingerprint/capture/reader.h"

#include <utility>

#include <fprint.h>

namespace gk::fingerprint {
namespace {

template <auto Release>
struct Releaser {
    template <class T>
    void operator()(T* object) const {
        Release(object);
    }
};

template <class T, auto Release = g_object_unref>
using Owned = std::unique_ptr<T, Releaser<Release>>;

void DropSource(GSource* source) {
    g_source_destroy(source);
    g_source_unref(source);
}

/// One asynchronous call of libfprint. While it exists, the context is the calling thread's.
class COperation {
public:
    explicit COperation(GMainContext* context) : m_context(context) { g_main_context_push_thread_default(context); }
    COperation(const COperation&) = delete;
    COperation& operator=(const COperation&) = delete;
    ~COperation() { g_main_context_pop_thread_default(m_context); }

    /// The callback to start the call with; its data is this object.
    static void OnDone(GObject* /*device*/, GAsyncResult* result, gpointer operation) {
        static_cast<COperation*>(operation)->m_result.reset(G_ASYNC_RESULT(g_object_ref(result)));
    }

    GAsyncResult* Wait() {
        while (!m_result) {
            g_main_context_iteration(m_context, TRUE);
        }
        return m_result.get();
    }

private:
    GMainContext* m_context;
    Owned<GAsyncResult> m_result;
};

FpDevice* FindDevice(FpContext* library, int deviceId) {
    const GPtrArray* devices = fp_context_get_devices(library);
    int toSkip = deviceId == kAnyDevice ? 0 : deviceId;
    for (guint index = 0; index < devices->len; ++index) {
        auto* device = static_cast<FpDevice*>(g_ptr_array_index(devices, index));
        if (fp_device_has_feature(device, FP_DEVICE_FEATURE_CAPTURE) && toSkip-- == 0) return device;
    }
    return nullptr;
}

Image ToImage(FpImage* scan) {
    gsize size = 0;
    const guchar* pixels = fp_image_get_data(scan, &size);
    return {.width = static_cast<int>(fp_image_get_width(scan)),
            .height = static_cast<int>(fp_image_get_height(scan)),
            .pixels = Bytes(pixels, pixels + size)};
}

class CDevice final : public CReader {
public:
    ~CDevice() override {
        if (!m_device || !fp_device_is_open(m_device.get())) return;
        COperation operation(m_events.get());
        fp_device_close(m_device.get(), nullptr, COperation::OnDone, &operation);
        fp_device_close_finish(m_device.get(), operation.Wait(), nullptr);
        // What the driver has cancelled frees itself only when its callback runs.
        while (g_main_context_iteration(m_events.get(), FALSE)) {
        }
    }

    Result Open(int deviceId) {
        FpDevice* device = FindDevice(m_library.get(), deviceId);
        if (!device) return HXBIO_ERROR_NO_DEVICE;
        m_device.reset(FP_DEVICE(g_object_ref(device)));

        COperation operation(m_events.get());
        fp_device_open(device, nullptr, COperation::OnDone, &operation);
        return fp_device_open_finish(device, operation.Wait(), nullptr) ? HXBIO_OK : HXBIO_ERROR_DEVICE_FAILED;
    }

    Result Scan(Duration timeout, const std::stop_token& cancel, const std::function<void()>& onWaiting,
                Image& image) override {
        image = {};
        if (cancel.stop_requested()) return HXBIO_ERROR_USER_CANCEL;
        onWaiting();

        const Owned<GCancellable> cancellable(g_cancellable_new());
        const auto timer = CancelAfter(timeout, cancellable.get());
        // Drivers expect to be cancelled on their own thread, so a request only makes the timer due.
        const std::stop_callback onCancel(cancel, [&timer] { g_source_set_ready_time(timer.get(), 0); });

        COperation operation(m_events.get());
        fp_device_capture(m_device.get(), TRUE, cancellable.get(), COperation::OnDone, &operation);
        GError* failure = nullptr;
        const Owned<FpImage> scan(fp_device_capture_finish(m_device.get(), operation.Wait(), &failure));
        const Owned<GError, g_error_free> error(failure);

        if (cancel.stop_requested()) return HXBIO_ERROR_USER_CANCEL;
        if (scan) image = ToImage(scan.get());
        if (scan || (error && error->domain == FP_DEVICE_RETRY)) return HXBIO_OK;
        return g_cancellable_is_cancelled(cancellable.get()) ? HXBIO_ERROR_CAPTURE_TIMEOUT : HXBIO_ERROR_DEVICE_FAILED;
    }

private:
    Owned<GSource, DropSource> CancelAfter(Duration timeout, GCancellable* cancellable) const {
        Owned<GSource, DropSource> timer(g_timeout_source_new(static_cast<guint>(timeout.count())));
        const GSourceFunc onDue = [](gpointer target) -> gboolean {
            g_cancellable_cancel(static_cast<GCancellable*>(target));
            return G_SOURCE_REMOVE;
        };
        g_source_set_callback(timer.get(), onDue, cancellable, nullptr);
        g_source_attach(timer.get(), m_events.get());
        return timer;
    }

    Owned<GMainContext, g_main_context_unref> m_events{g_main_context_new()};
    Owned<FpContext> m_library{fp_context_new()};
    Owned<FpDevice> m_device;
};

}  // namespace

Result CReader::Open(int deviceId, std::unique_ptr<CReader>& reader) {
    auto device = std::make_unique<CDevice>();
    const Result result = device->Open(deviceId);
    if (result == HXBIO_OK) reader = std::move(device);
    return result;
}

}  // namespace gk::fingerprint
