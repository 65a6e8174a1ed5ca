package korvane.jnitest;

import com.quillmoor.engine.KvRenderer;
import com.quillmoor.utility.UtilityBridge;

import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.Arrays;

/** What both bridge variants check: loading, the launch, the re-creation branch and exitApp. */
final class Checks {
    private static int failures = 0;

    private Checks() {}

    static void expect(boolean condition, String what) {
        if (condition) {
            System.out.println("ok    " + what);
        } else {
            System.out.println("FAIL  " + what);
            failures++;
        }
    }

    static void expectEquals(Object expected, Object actual, String what) {
        boolean same = expected == null ? actual == null : expected.equals(actual);
        expect(same, what + " (expected <" + expected + ">, got <" + actual + ">)");
    }

    static void expectBytes(byte[] expected, byte[] actual, String what) {
        expect(Arrays.equals(expected, actual),
               what + " (expected " + Arrays.toString(expected) + ", got " + Arrays.toString(actual) + ")");
    }

    static byte[] utf8(String text) {
        return text.getBytes(StandardCharsets.UTF_8);
    }

    /** args: jni library, probe library, resource root. Loading runs JNI_OnLoad. */
    static void load(String[] args) throws Exception {
        if (args.length != 3) throw new IllegalArgumentException("usage: <libkorvane_jni> <probe library> <resource root>");
        System.load(args[0]);
        System.load(args[1]);
        String writable = Files.createTempDirectory("korvane-jni").toString();
        KvRenderer.nativeSetPaths(null, null);  // a host without paths changes nothing
        KvRenderer.nativeSetPaths(args[2], writable);
    }

    /** First nativeInit, one frame, then the GL re-creation branch. */
    static void launch() {
        Probe.watchForeground();
        Probe.watchInput();
        expectEquals(0L, Probe.applicationAddress(), "no application before nativeInit");
        KvRenderer.nativeKey(0);
        KvRenderer.nativeTouch(0, 1, 10f, 10f);
        KvRenderer.nativeInit(0, -5);
        expectEquals(0L, Probe.applicationAddress(), "a surface of no size is refused");
        expect(KvRenderer.nativeRender(), "a frame before the launch does nothing");
        expectEquals("", Probe.runningSceneName(), "no scene before the launch");
        KvRenderer.nativeInit(1136, 640);
        long app = Probe.applicationAddress();
        expect(app != 0, "nativeInit created the application");
        expect(KvRenderer.nativeRender(), "a frame runs");
        expectEquals("LogoScene", Probe.runningSceneName(), "the logo scene runs first");
        expectEquals("iphone", Probe.searchPaths(), "the search paths are \"iphone\" alone");
        expect(Math.abs(Probe.animationInterval() - 1.0 / 60.0) < 1e-12, "60 frames per second");
        expectEquals(0, Probe.foregroundCount(), "no foreground event at the first init");

        long logo = Probe.runningSceneAddress();
        KvRenderer.nativeInit(1136, 640);
        expectEquals(app, Probe.applicationAddress(), "a second nativeInit keeps the one application");
        expectEquals(1, Probe.foregroundCount(), "a second nativeInit posts event_come_to_foreground");
        expect(KvRenderer.nativeRender(), "frames go on after the re-creation");
        expectEquals(logo, Probe.runningSceneAddress(), "the logo scene is not run again");
        expectEquals("", Probe.inputLog(), "input before the launch was dropped");
        input();
    }

    /** The device keys and pointer events reach the game's dispatchers, in design points. */
    static void input() {
        KvRenderer.nativeKey(0);
        KvRenderer.nativeKey(1);
        KvRenderer.nativeKey(7);
        KvRenderer.nativeKey(-1);
        KvRenderer.nativeTouch(0, 3, 568f, 40f);
        KvRenderer.nativeTouch(1, 3, 600f, 100f);
        KvRenderer.nativeTouch(9, 3, 1f, 1f);
        KvRenderer.nativeTouch(-1, 3, 1f, 1f);
        KvRenderer.nativeTouch(1, 3, Float.NaN, Float.POSITIVE_INFINITY);
        KvRenderer.nativeTouch(2, 3, 600f, 100f);
        KvRenderer.nativeTouch(2, 8, 5f, 5f);
        KvRenderer.nativeTouch(0, 4, 0f, 639f);
        KvRenderer.nativeTouch(3, 4, 0f, 639f);
        expectEquals("", Probe.inputLog(), "input waits for the next frame");
        expect(KvRenderer.nativeRender(), "a frame runs after the input");
        // The frame delivers touches before keys.
        expectEquals("began 3 568,600;moved 3 600,540;ended 3 600,540;began 4 0,1;cancelled 4 0,1;back;menu;",
                     Probe.inputLog(), "keys and touches arrive; bad keys, phases, points and ids are dropped");
    }

    static void exitApp() throws Exception {
        // From another thread, as the host's UI thread would.
        Thread ui = new Thread(UtilityBridge::exitApp);
        ui.start();
        ui.join();
        expect(!Probe.directorEnded(), "exitApp waits for the GL thread");
        expect(!KvRenderer.nativeRender(), "the next frame reports the end");
        expect(Probe.directorEnded(), "exitApp ended the director");
        expect(!KvRenderer.nativeRender(), "no frames after the end");
    }

    /** Flushes and leaves without running native static destructors on the JVM's exit path. */
    static void finish() {
        System.out.println(failures == 0 ? "all checks passed" : failures + " check(s) failed");
        System.out.flush();
        Runtime.getRuntime().halt(failures == 0 ? 0 : 1);
    }
}
