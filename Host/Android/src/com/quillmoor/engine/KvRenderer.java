package com.quillmoor.engine;

import android.opengl.GLSurfaceView;

import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

/**
 * Drives the native engine from the GL thread: nativeInit whenever the surface (and with it the
 * GL context) is created, one nativeRender per frame, and the pause / resume notices.
 */
public class KvRenderer implements GLSurfaceView.Renderer {
    static {
        System.loadLibrary("korvane_jni");
    }

    /** Called once the game has ended (exitApp or the last scene popped). */
    public interface EndListener {
        void onGameEnded();
    }

    private final String resourceRoot;
    private final String writableDir;
    private final EndListener endListener;
    private boolean pathsSet;

    public KvRenderer(String resourceRoot, String writableDir, EndListener endListener) {
        this.resourceRoot = resourceRoot;
        this.writableDir = writableDir;
        this.endListener = endListener;
    }

    @Override
    public void onSurfaceCreated(GL10 unused, EGLConfig config) {
        // The size arrives in onSurfaceChanged; the native side needs it on the first call.
    }

    @Override
    public void onSurfaceChanged(GL10 unused, int width, int height) {
        if (!pathsSet) {
            nativeSetPaths(resourceRoot, writableDir);
            pathsSet = true;
        }
        nativeInit(width, height);
    }

    @Override
    public void onDrawFrame(GL10 unused) {
        if (!nativeRender() && endListener != null) {
            endListener.onGameEnded();
        }
    }

    public void handleOnPause() {
        nativeOnPause();
    }

    public void handleOnResume() {
        nativeOnResume();
    }

    private static native void nativeSetPaths(String resourceRoot, String writableDir);
    private static native void nativeInit(int width, int height);
    private static native boolean nativeRender();
    private static native void nativeOnPause();
    private static native void nativeOnResume();
}
