// The functions of ALSA the sound output calls; the entry screens open the stream when they first play.

#include "platform/lateload/LateFunction.h"

#include <alsa/asoundlib.h>

namespace {

// Built at the first call of any function below, so no ALSA code is loaded before that. All of
// them share this one object, and with it a single dlopen and its outcome.
platform::lateload::LateLibrary& alsaLibrary() {
    static platform::lateload::LateLibrary library(TALLIARD_ALSA_SONAME);
    return library;
}

}  // namespace

// Each last argument is what the caller gets without the library, chosen to look like a failure
// ALSA itself reports: a negative errno for the calls that return a number, a readable text for
// snd_strerror, so that a message can still be printed. snd_pcm_recover gives back the error it
// was handed, as for one it cannot mend: -EPIPE in, -EPIPE out. The parameter lists must match
// those in asoundlib.h, as these definitions carry the same C names.
TALLIARD_LATE_FUNCTION(alsaLibrary(), int, snd_pcm_open,
                       (snd_pcm_t * *pcm, const char* name, snd_pcm_stream_t stream, int mode),
                       (pcm, name, stream, mode), -ENOENT)
TALLIARD_LATE_FUNCTION(alsaLibrary(), int, snd_pcm_set_params,
                       (snd_pcm_t * pcm, snd_pcm_format_t format, snd_pcm_access_t access, unsigned int channels,
                        unsigned int rate, int resample, unsigned int latency),
                       (pcm, format, access, channels, rate, resample, latency), -ENOSYS)
TALLIARD_LATE_FUNCTION(alsaLibrary(), int, snd_pcm_get_params,
                       (snd_pcm_t * pcm, snd_pcm_uframes_t* bufferSize, snd_pcm_uframes_t* periodSize),
                       (pcm, bufferSize, periodSize), -ENOSYS)
TALLIARD_LATE_FUNCTION(alsaLibrary(), snd_pcm_sframes_t, snd_pcm_writei,
                       (snd_pcm_t * pcm, const void* buffer, snd_pcm_uframes_t size), (pcm, buffer, size), -ENOSYS)
TALLIARD_LATE_FUNCTION(alsaLibrary(), int, snd_pcm_recover, (snd_pcm_t * pcm, int error, int silent),
                       (pcm, error, silent), error)
TALLIARD_LATE_FUNCTION(alsaLibrary(), int, snd_pcm_drain, (snd_pcm_t * pcm), (pcm), -ENOSYS)
TALLIARD_LATE_FUNCTION(alsaLibrary(), int, snd_pcm_drop, (snd_pcm_t * pcm), (pcm), -ENOSYS)
TALLIARD_LATE_FUNCTION(alsaLibrary(), int, snd_pcm_prepare, (snd_pcm_t * pcm), (pcm), -ENOSYS)
TALLIARD_LATE_FUNCTION(alsaLibrary(), int, snd_pcm_close, (snd_pcm_t * pcm), (pcm), -ENOSYS)
TALLIARD_LATE_FUNCTION(alsaLibrary(), const char*, snd_strerror, (int error), (error), "sound library not loaded")
TALLIARD_LATE_FUNCTION(alsaLibrary(), int, snd_lib_error_set_handler, (snd_lib_error_handler_t handler), (handler),
                       -ENOSYS)
