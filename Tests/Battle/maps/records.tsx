<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" name="records" tilewidth="32" tileheight="32" tilecount="9" columns="9">
 <image source="records.png" width="288" height="32"/>
 <tile id="0"><properties><property name="block" type="int" value="0"/></properties></tile>
 <tile id="1"><properties><property name="block" type="int" value="1"/></properties></tile>
 <tile id="2"><properties><property name="block" type="int" value="2"/></properties></tile>
 <tile id="3"><properties><property name="block" type="int" value="3"/></properties></tile>
 <tile id="4"><properties><property name="block" type="int" value="-1"/></properties></tile>
 <tile id="5"><properties><property name="route" value="1"/></properties></tile>
 <tile id="6"><properties><property name="block" type="int" value="0"/><property name="enemy_entrance" value="1"/></properties></tile>
 <tile id="8"><properties><property name="block" value="shallow"/></properties></tile>
</tileset>
