// The web toolchain's OpenAL has no alext.h. These are the extension names
// the game asks for, with OpenAL Soft's values; the browser's OpenAL reports
// which extensions it has, and the game uses only those.
#pragma once
#include <AL/al.h>
#include <AL/alc.h>

#define AL_SOURCE_DISTANCE_MODEL 0x200
#define ALC_FORMAT_CHANNELS_SOFT 0x1990
#define ALC_FORMAT_TYPE_SOFT 0x1991
#define ALC_FLOAT_SOFT 0x1406
#define ALC_STEREO_SOFT 0x1501
#define ALC_HRTF_SOFT 0x1992

typedef ALCdevice*(*LPALCLOOPBACKOPENDEVICESOFT)(const ALCchar*);
typedef void(*LPALCRENDERSAMPLESSOFT)(ALCdevice*, ALCvoid*, ALCsizei);
