#include "editing/history/UndoCaptions.h"

#include <array>

namespace zor {

namespace {

constexpr std::array<const char*, 40> kUndoCaptions = {
    "添加",           // Add
    "添加图形",       // AddElements
    "添加连接线",     // AddConnectors
    "添加连接接头",   // AddConnectorSocket
    "添加标签",       // AddLabel
    "对齐图形",       // Align
    "改变图形图层",   // ChangeLayer
    "改变间距",       // ChangeSpacing
    "修改顶点",       // ChangeVertex
    "组合",           // Combine
    "删除",           // Delete
    "镜像",           // Mirror
    "移动",           // Move
    "移动连接线端点", // MoveConnectorEnd
    "移动图形",       // MoveElements
    "移动位置",       // MovePosition
    "微调",           // Nudge
    "重置文本",       // ResetText
    "设置图形大小",   // Resize
    "旋转图形",       // Rotate
    "缩放",           // Scale
    "设置宽度",       // SetWidth
    "改变图形",       // Transform
    "取消组合",       // Uncombine
    "更新",           // Update
    "更新连接关系",   // UpdateConnections
    "更新标签内容",   // UpdateLabel
    "圆弧",           // Arc
    "圆",             // Circle
    "连接线",         // Connector
    "连接头",         // ConnectorSocket
    "椭圆",           // Ellipse
    "线段",           // Line
    "图片",           // Picture
    "折线",           // PolyLine
    "多边形",         // Polygon
    "矩形",           // Rectangle
    "正方形",         // Square
    "元件",           // Symbol
    "文本",           // Text
};

static_assert(kUndoCaptions.size() == static_cast<std::size_t>(TUndoCaption::Text) + 1, "a caption per name");

} // namespace

std::string UndoCaption(TUndoCaption caption) {
    return kUndoCaptions[static_cast<std::size_t>(caption)];
}

} // namespace zor
