package com.quillmoor.utility;

/** A host bridge that lacks every method the core calls. */
public final class UtilityBridge {
    private UtilityBridge() {}

    public static native void exitApp();
}
