package com.quillmoor.korvane;

import android.app.Activity;
import android.opengl.GLSurfaceView;
import android.os.Bundle;
import android.view.KeyEvent;
import android.view.MotionEvent;

import com.quillmoor.engine.KvRenderer;
import com.quillmoor.utility.UtilityBridge;

/**
 * The game's only activity: a GL ES 2.0 surface whose renderer runs the native game. The
 * resource tree ("iphone/...") is expected unpacked under the app's files directory.
 */
public class KorvaneActivity extends Activity {
    private GLSurfaceView surface;
    private KvRenderer renderer;

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        UtilityBridge.attach(this);
        String files = getFilesDir().getAbsolutePath();
        renderer = new KvRenderer(files + "/Resources", files, () -> runOnUiThread(this::endGame));
        surface = new GLSurfaceView(this);
        surface.setEGLContextClientVersion(2);
        surface.setPreserveEGLContextOnPause(true);
        surface.setRenderer(renderer);
        surface.setOnTouchListener((view, event) -> {
            forwardTouch(event);
            return true;
        });
        setContentView(surface);
    }

    /**
     * The native game ends once per process (its director cannot start again), so the process
     * goes with the activity: a later launch then starts the game afresh instead of showing an
     * ended one that closes at once.
     */
    private void endGame() {
        finish();
        System.exit(0);
    }

    /** Hands a motion event to the game on the GL thread, one call per pointer that changed. */
    private void forwardTouch(MotionEvent event) {
        final int action = event.getActionMasked();
        if (action == MotionEvent.ACTION_MOVE || action == MotionEvent.ACTION_CANCEL) {
            final int phase = action == MotionEvent.ACTION_MOVE ? KvRenderer.TOUCH_MOVE : KvRenderer.TOUCH_CANCEL;
            for (int i = 0; i < event.getPointerCount(); i++) queueTouch(phase, event, i);
            return;
        }
        final int phase;
        switch (action) {
            case MotionEvent.ACTION_DOWN:
            case MotionEvent.ACTION_POINTER_DOWN:
                phase = KvRenderer.TOUCH_DOWN;
                break;
            case MotionEvent.ACTION_UP:
            case MotionEvent.ACTION_POINTER_UP:
                phase = KvRenderer.TOUCH_UP;
                break;
            default:
                return;
        }
        queueTouch(phase, event, event.getActionIndex());
    }

    private void queueTouch(int phase, MotionEvent event, int index) {
        final int id = event.getPointerId(index);
        final float x = event.getX(index);
        final float y = event.getY(index);
        surface.queueEvent(() -> renderer.handleTouch(phase, id, x, y));
    }

    @Override
    protected void onPause() {
        super.onPause();
        surface.queueEvent(renderer::handleOnPause);
        surface.onPause();
    }

    @Override
    protected void onResume() {
        super.onResume();
        surface.onResume();
        surface.queueEvent(renderer::handleOnResume);
    }

    /** The game decides what the back key does (on the map and in battle: the tip dialog). */
    @Override
    public void onBackPressed() {
        surface.queueEvent(() -> renderer.handleKey(KvRenderer.KEY_BACK));
    }

    @Override
    public boolean onKeyDown(int keyCode, KeyEvent event) {
        if (keyCode == KeyEvent.KEYCODE_MENU) {
            surface.queueEvent(() -> renderer.handleKey(KvRenderer.KEY_MENU));
            return true;
        }
        return super.onKeyDown(keyCode, event);
    }
}
