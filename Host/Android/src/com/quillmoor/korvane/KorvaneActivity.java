package com.quillmoor.korvane;

import android.app.Activity;
import android.opengl.GLSurfaceView;
import android.os.Bundle;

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
        renderer = new KvRenderer(files + "/Resources", files, () -> runOnUiThread(this::finish));
        surface = new GLSurfaceView(this);
        surface.setEGLContextClientVersion(2);
        surface.setPreserveEGLContextOnPause(true);
        surface.setRenderer(renderer);
        setContentView(surface);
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

    @Override
    public void onBackPressed() {
        UtilityBridge.showTipDialog("", "Exit the game?");
    }
}
