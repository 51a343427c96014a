// A libansilove.so.1 that lacks the renderer zorbix looks up: a damaged or foreign build.
extern "C" __attribute__((visibility("default"))) int ansilove_init(void*, void*)
{
    return 0;
}
