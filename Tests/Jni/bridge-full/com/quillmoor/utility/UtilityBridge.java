package com.quillmoor.utility;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/** A host bridge with every method; it records each call and its arguments. */
public final class UtilityBridge {
    public static final List<List<String>> calls = new ArrayList<>();
    public static String udid = "device-\u00e9-\ud83d\ude00";
    public static boolean simpleChinese = true;

    private UtilityBridge() {}

    private static void record(String... call) {
        calls.add(Arrays.asList(call));
    }

    public static void showTipDialog(String title, String text) {
        record("showTipDialog", title, text);
    }

    public static void SendMail(String address, String subject, String cc) {
        record("SendMail", address, subject, cc);
    }

    public static void OpenURL(String url) {
        record("OpenURL", url);
        if ("throw".equals(url)) throw new IllegalStateException("the browser is gone");
    }

    public static boolean IsSimpleChinese() {
        record("IsSimpleChinese");
        return simpleChinese;
    }

    public static String GetUDID() {
        record("GetUDID");
        return udid;
    }

    public static native void exitApp();
}
