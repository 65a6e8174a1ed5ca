package korvane.jnitest;

/** Looks into the native game from the test (libkorvane_jni_probe, which uses the game's library). */
final class Probe {
    private Probe() {}

    static native String runningSceneName();
    static native long runningSceneAddress();
    static native String searchPaths();
    static native double animationInterval();
    static native long applicationAddress();
    static native void watchForeground();
    static native int foregroundCount();
    static native boolean directorEnded();
    static native void watchInput();
    static native String inputLog();

    // The core's calls into the host, through CUtility / showTipDialog; texts as raw bytes so the
    // test can hand over any byte sequence.
    static native void showTipDialog(byte[] title, byte[] text);
    static native void sendMail(byte[] address, byte[] subject, byte[] cc, byte[] body);
    static native void openUrl(byte[] url);
    static native void openUrlFromNativeThread(byte[] url);
    static native boolean isSimpleChinese();
    static native byte[] getUDID();
}
