package com.quillmoor.engine;

/** The engine renderer's native interface, as Host/Android declares it, without the Android parts. */
public final class KvRenderer {
    private KvRenderer() {}

    public static native void nativeSetPaths(String resourceRoot, String writableDir);
    public static native void nativeInit(int width, int height);
    public static native boolean nativeRender();
    public static native void nativeOnPause();
    public static native void nativeOnResume();
    public static native void nativeTouch(int phase, int id, float x, float y);
    public static native void nativeKey(int key);
}
