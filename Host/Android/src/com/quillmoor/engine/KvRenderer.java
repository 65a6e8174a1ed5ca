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
    // Set when the GL context has been (re)created and nativeInit has not yet seen it. A size
    // change alone also arrives in onSurfaceChanged; it must not look like a new context (that
    // would rebuild every GPU resource while the old ones are still alive).
    private boolean contextFresh;

    public KvRenderer(String resourceRoot, String writableDir, EndListener endListener) {
        this.resourceRoot = resourceRoot;
        this.writableDir = writableDir;
        this.endListener = endListener;
    }

    @Override
    public void onSurfaceCreated(GL10 unused, EGLConfig config) {
        // The size arrives in onSurfaceChanged; the native side needs it on the first call.
        contextFresh = true;
    }

    @Override
    public void onSurfaceChanged(GL10 unused, int width, int height) {
        if (!pathsSet) {
            nativeSetPaths(resourceRoot, writableDir);
            pathsSet = true;
        }
        if (!contextFresh) return;
        nativeInit(width, height);
        // A surface of no size is refused natively; the next real size launches.
        if (width > 0 && height > 0) contextFresh = false;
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

    /** Pointer phases of nativeTouch. */
    public static final int TOUCH_DOWN = 0;
    public static final int TOUCH_MOVE = 1;
    public static final int TOUCH_UP = 2;
    public static final int TOUCH_CANCEL = 3;
    /** Keys of nativeKey. */
    public static final int KEY_BACK = 0;
    public static final int KEY_MENU = 1;

    /** One pointer event in surface pixels (top-left origin); on the GL thread. */
    public void handleTouch(int phase, int id, float x, float y) {
        nativeTouch(phase, id, x, y);
    }

    /** The back or menu key; on the GL thread. */
    public void handleKey(int key) {
        nativeKey(key);
    }

    private static native void nativeSetPaths(String resourceRoot, String writableDir);
    private static native void nativeInit(int width, int height);
    private static native boolean nativeRender();
    private static native void nativeOnPause();
    private static native void nativeOnResume();
    private static native void nativeTouch(int phase, int id, float x, float y);
    private static native void nativeKey(int key);
}
