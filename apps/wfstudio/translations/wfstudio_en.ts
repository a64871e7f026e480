<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>CCanvasAccessible</name>
    <message>
        <source>工艺路线画布</source>
        <translation>Process route canvas</translation>
    </message>
</context>
<context>
    <name>CCanvasKeyNav</name>
    <message>
        <source>从 %1 到 %2</source>
        <translation>from %1 to %2</translation>
    </message>
    <message>
        <source>，</source>
        <translation>, </translation>
    </message>
    <message>
        <source>序号 %1</source>
        <translation>serial %1</translation>
    </message>
    <message>
        <source>工位 %1</source>
        <translation>station %1</translation>
    </message>
</context>
<context>
    <name>CCompareDock</name>
    <message>
        <source>比较</source>
        <translation>Compare</translation>
    </message>
    <message>
        <source>变化</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>标识</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>详情</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>连线</source>
        <translation>line</translation>
    </message>
    <message>
        <source>节点</source>
        <translation>node</translation>
    </message>
    <message>
        <source>新增%1</source>
        <translation>Added %1</translation>
    </message>
    <message>
        <source>删除%1</source>
        <translation>Removed %1</translation>
    </message>
    <message>
        <source>修改%1</source>
        <translation>Changed %1</translation>
    </message>
    <message>
        <source>移动%1</source>
        <translation>Moved %1</translation>
    </message>
    <message>
        <source>重新连接%1</source>
        <translation>Reconnected %1</translation>
    </message>
    <message>
        <source>与 %1 相同：%2 个节点，%3 条连线（按 Esc 结束比较）</source>
        <translation>Same as %1: %2 nodes, %3 lines (press Esc to end the compare)</translation>
    </message>
    <message>
        <source>与 %1 有 %2 处不同（按 Esc 结束比较）</source>
        <translation>%2 differences from %1 (press Esc to end the compare)</translation>
    </message>
    <message>
        <source>(无)</source>
        <translation>(none)</translation>
    </message>
</context>
<context>
    <name>CDraftDialog</name>
    <message>
        <source>路线未通过检查</source>
        <translation>The route did not pass the check</translation>
    </message>
    <message>
        <source>保存为草稿</source>
        <translation>Save as Draft</translation>
    </message>
    <message>
        <source>转到第一个问题</source>
        <translation>Go to First Problem</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message numerus="yes">
        <source>路线有 %n 个问题，不能保存为工艺路线。
可以把它原样保存为草稿，以后打开草稿继续完善。</source>
        <translation>
            <numerusform>The route has %n problem and cannot be saved as a process route.
You can save it as it stands as a draft, and open the draft later to finish it.</numerusform>
            <numerusform>The route has %n problems and cannot be saved as a process route.
You can save it as it stands as a draft, and open the draft later to finish it.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>COrderBadges</name>
    <message>
        <source>无法排出产线顺序：%1</source>
        <translation>Cannot work out the product-line order: %1</translation>
    </message>
</context>
<context>
    <name>COverviewDock</name>
    <message>
        <source>概览</source>
        <translation>Overview</translation>
    </message>
</context>
<context>
    <name>CPaletteDock</name>
    <message>
        <source>图元</source>
        <translation>Palette</translation>
    </message>
    <message>
        <source>基本图元</source>
        <translation>Basic items</translation>
    </message>
    <message>
        <source>路线中的一道工序</source>
        <translation>An operation of the route</translation>
    </message>
    <message>
        <source>通向一道工序的工步</source>
        <translation>A work step leading to an operation</translation>
    </message>
    <message>
        <source>从一个节点连到另一个节点的连线</source>
        <translation>A line from one node to another</translation>
    </message>
    <message>
        <source>连线</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>（未分产线）</source>
        <translation>(no product line)</translation>
    </message>
</context>
<context>
    <name>CProblemsDock</name>
    <message>
        <source>问题</source>
        <translation>Problems</translation>
    </message>
    <message>
        <source>代码</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>说明</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>元素</source>
        <translation>Element</translation>
    </message>
    <message>
        <source>菜单命令：%1</source>
        <translation>Menu command: %1</translation>
    </message>
    <message>
        <source>未保存：%1</source>
        <translation>Not saved: %1</translation>
    </message>
</context>
<context>
    <name>CPropertiesDock</name>
    <message>
        <source>选中一个节点或一条连线，即可查看它的属性。</source>
        <translation>Select a node or a line to see its properties.</translation>
    </message>
    <message>
        <source>属性</source>
        <translation>Properties</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>还原</source>
        <translation>Revert</translation>
    </message>
    <message>
        <source>连线</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>节点</source>
        <translation>Node</translation>
    </message>
    <message>
        <source>未选中元素</source>
        <translation>No element selected</translation>
    </message>
    <message>
        <source>只读：不能修改属性</source>
        <translation>Read-only: properties cannot be changed</translation>
    </message>
    <message numerus="yes">
        <source>已选中 %n 个元素</source>
        <translation>
            <numerusform>%n element selected</numerusform>
            <numerusform>%n elements selected</numerusform>
        </translation>
    </message>
    <message>
        <source>%1；下面是它们共有的属性，应用后一起修改。</source>
        <translation>%1; below are the properties they share, applied to all of them together.</translation>
    </message>
    <message>
        <source>%1；它们没有共有的属性。</source>
        <translation>%1; they share no properties.</translation>
    </message>
</context>
<context>
    <name>CQtPrintService</name>
    <message>
        <source>打印</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>打印预览</source>
        <translation>Print Preview</translation>
    </message>
</context>
<context>
    <name>CQtPropertyModel</name>
    <message>
        <source>属性</source>
        <translation>Properties</translation>
    </message>
    <message>
        <source>值</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>（多个值）</source>
        <translation>(several values)</translation>
    </message>
</context>
<context>
    <name>CRecoveryStore</name>
    <message>
        <source>无法删除 %1</source>
        <translation>Cannot delete %1</translation>
    </message>
</context>
<context>
    <name>CRouteExport</name>
    <message>
        <source>无法写入文件</source>
        <translation>Cannot write the file</translation>
    </message>
    <message>
        <source>未选中元素</source>
        <translation>No element selected</translation>
    </message>
    <message>
        <source>画布是空的</source>
        <translation>The canvas is empty</translation>
    </message>
    <message>
        <source>比例必须大于 0</source>
        <translation>The scale must be greater than 0</translation>
    </message>
    <message>
        <source>%1 × %2 像素的图片太大</source>
        <translation>A picture of %1 × %2 pixels is too large</translation>
    </message>
    <message>
        <source>内存不足，无法生成图片</source>
        <translation>Not enough memory to make the picture</translation>
    </message>
    <message>
        <source>工艺路线</source>
        <translation>Process route</translation>
    </message>
    <message>
        <source>无法创建 SVG 图形</source>
        <translation>Cannot create the SVG drawing</translation>
    </message>
    <message>
        <source>未知的格式</source>
        <translation>Unknown format</translation>
    </message>
</context>
<context>
    <name>CRouteFile</name>
    <message>
        <source>文件不存在：%1</source>
        <translation>The file does not exist: %1</translation>
    </message>
    <message>
        <source>这是文件夹，不是路线文件：%1</source>
        <translation>This is a folder, not a route file: %1</translation>
    </message>
    <message>
        <source>这不是普通文件：%1</source>
        <translation>This is not a regular file: %1</translation>
    </message>
    <message>
        <source>不是路线文件（%1）：%2</source>
        <translation>Not a route file (%1): %2</translation>
    </message>
    <message>
        <source>保存的文档没有“%1”</source>
        <translation>The saved document has no “%1”</translation>
    </message>
</context>
<context>
    <name>CRouteFileWatch</name>
    <message>
        <source>文件已在磁盘上被修改</source>
        <translation>File Changed on Disk</translation>
    </message>
    <message>
        <source>覆盖</source>
        <translation>Overwrite</translation>
    </message>
    <message>
        <source>另存为…</source>
        <translation>Save As…</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>重新载入</source>
        <translation>Reload</translation>
    </message>
</context>
<context>
    <name>CRouteProblems</name>
    <message>
        <source>未知的规则</source>
        <translation>Unknown rule</translation>
    </message>
</context>
<context>
    <name>CSearchBar</name>
    <message>
        <source>查找标识、名称、工位...</source>
        <translation>Find ID, name, station...</translation>
    </message>
    <message>
        <source>查找</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>上一个 (Shift+F3)</source>
        <translation>Previous (Shift+F3)</translation>
    </message>
    <message>
        <source>下一个 (F3)</source>
        <translation>Next (F3)</translation>
    </message>
    <message>
        <source>关闭 (Esc)</source>
        <translation>Close (Esc)</translation>
    </message>
    <message>
        <source>查找(&amp;F)...</source>
        <translation>&amp;Find...</translation>
    </message>
    <message>
        <source>查找下一个</source>
        <translation>Find Next</translation>
    </message>
    <message>
        <source>查找上一个</source>
        <translation>Find Previous</translation>
    </message>
</context>
<context>
    <name>CSearchResults</name>
    <message>
        <source>工序</source>
        <translation>Operation</translation>
    </message>
    <message>
        <source>工步</source>
        <translation>Step</translation>
    </message>
    <message>
        <source>连线</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>Serial</translation>
    </message>
    <message>
        <source>标识</source>
        <translation>ID</translation>
    </message>
</context>
<context>
    <name>CStudioActions</name>
    <message>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>重做</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>文件(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>新建(&amp;N)</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>打开(&amp;O)...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>最近的文件(&amp;R)</source>
        <translation>&amp;Recent Files</translation>
    </message>
    <message>
        <source>保存(&amp;S)</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>另存为(&amp;A)...</source>
        <translation>Save &amp;As...</translation>
    </message>
    <message>
        <source>导出(&amp;E)</source>
        <translation>&amp;Export</translation>
    </message>
    <message>
        <source>PNG 图片...</source>
        <translation>PNG Picture...</translation>
    </message>
    <message>
        <source>SVG 图形...</source>
        <translation>SVG Drawing...</translation>
    </message>
    <message>
        <source>PDF 文档...</source>
        <translation>PDF Document...</translation>
    </message>
    <message>
        <source>选中部分为 PNG 图片...</source>
        <translation>Selection as PNG Picture...</translation>
    </message>
    <message>
        <source>打印(&amp;P)...</source>
        <translation>&amp;Print...</translation>
    </message>
    <message>
        <source>打印预览(&amp;V)...</source>
        <translation>Print Pre&amp;view...</translation>
    </message>
    <message>
        <source>退出(&amp;Q)</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>编辑(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>剪切(&amp;T)</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <source>复制(&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>粘贴(&amp;P)</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>删除(&amp;D)</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>重命名(&amp;M)</source>
        <translation>Rena&amp;me</translation>
    </message>
    <message>
        <source>全选(&amp;A)</source>
        <translation>Select &amp;All</translation>
    </message>
    <message>
        <source>排成一行(&amp;R)</source>
        <translation>Align in a &amp;Row</translation>
    </message>
    <message>
        <source>排成一列(&amp;L)</source>
        <translation>Align in a Co&amp;lumn</translation>
    </message>
    <message>
        <source>均匀分布(&amp;U)</source>
        <translation>Distrib&amp;ute Evenly</translation>
    </message>
    <message>
        <source>只读(&amp;O)</source>
        <translation>Read-&amp;Only</translation>
    </message>
    <message>
        <source>插入(&amp;I)</source>
        <translation>&amp;Insert</translation>
    </message>
    <message>
        <source>工序(&amp;O)</source>
        <translation>&amp;Operation</translation>
    </message>
    <message>
        <source>工步(&amp;S)</source>
        <translation>Work &amp;Step</translation>
    </message>
    <message>
        <source>连线(&amp;L)</source>
        <translation>&amp;Line</translation>
    </message>
    <message>
        <source>视图(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>放大(&amp;I)</source>
        <translation>Zoom &amp;In</translation>
    </message>
    <message>
        <source>缩小(&amp;O)</source>
        <translation>Zoom &amp;Out</translation>
    </message>
    <message>
        <source>适应窗口(&amp;F)</source>
        <translation>&amp;Fit to Window</translation>
    </message>
    <message>
        <source>1:1(&amp;1)</source>
        <translation>&amp;1:1</translation>
    </message>
    <message>
        <source>框选放大(&amp;B)</source>
        <translation>Zoom to &amp;Box</translation>
    </message>
    <message>
        <source>在画布上拖出一个框，放大框内的部分；单击右键结束</source>
        <translation>Drag a box on the canvas to zoom into it; a right click ends</translation>
    </message>
    <message>
        <source>产线顺序(&amp;P)</source>
        <translation>&amp;Product-Line Order</translation>
    </message>
    <message>
        <source>在每个节点旁显示它在产线顺序中的位次</source>
        <translation>Show each node&apos;s place in the product-line order beside it</translation>
    </message>
    <message>
        <source>主工具栏</source>
        <translation>Main Toolbar</translation>
    </message>
    <message>
        <source>属性(&amp;P)</source>
        <translation>&amp;Properties</translation>
    </message>
    <message>
        <source>转到(&amp;G)</source>
        <translation>&amp;Go To</translation>
    </message>
    <message>
        <source>撤销 %1</source>
        <translation>Undo %1</translation>
    </message>
    <message>
        <source>重做 %1</source>
        <translation>Redo %1</translation>
    </message>
    <message>
        <source>与…比较(&amp;D)...</source>
        <translation>Compare &amp;With...</translation>
    </message>
    <message>
        <source>导出工艺卡(&amp;K)...</source>
        <translation>Export Route &amp;Sheet...</translation>
    </message>
</context>
<context>
    <name>CStudioPrompts</name>
    <message>
        <source>未保存的修改</source>
        <translation>Unsaved Changes</translation>
    </message>
    <message>
        <source>恢复未保存的工作</source>
        <translation>Recover Unsaved Work</translation>
    </message>
    <message>
        <source>导出 PNG 图片</source>
        <translation>Export PNG Picture</translation>
    </message>
    <message>
        <source>比例：</source>
        <translation>Scale:</translation>
    </message>
</context>
<context>
    <name>CStudioStatusBar</name>
    <message>
        <source>草稿</source>
        <translation>Draft</translation>
    </message>
    <message>
        <source>这条路线保存为草稿：它还没有通过检查</source>
        <translation>This route is saved as a draft: it has not passed the check yet</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>x %1, y %2</source>
        <translation>x %1, y %2</translation>
    </message>
    <message>
        <source>路线有效</source>
        <translation>Route valid</translation>
    </message>
    <message>
        <source>路线无效：%1</source>
        <translation>Route invalid: %1</translation>
    </message>
    <message>
        <source>%1，%2</source>
        <translation>%1, %2</translation>
    </message>
    <message numerus="yes">
        <source>%n 个节点</source>
        <translation>
            <numerusform>%n node</numerusform>
            <numerusform>%n nodes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n 条连线</source>
        <translation>
            <numerusform>%n line</numerusform>
            <numerusform>%n lines</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CStudioWindow</name>
    <message>
        <source>放置</source>
        <translation>Place</translation>
    </message>
    <message>
        <source>连接</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>移动</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>移动选中的元素</source>
        <translation>Move Selected Elements</translation>
    </message>
    <message>
        <source>弯折连线</source>
        <translation>Bend Line</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>剪切</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>对齐</source>
        <translation>Align</translation>
    </message>
    <message>
        <source>粘贴</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>菜单命令</source>
        <translation>Menu Command</translation>
    </message>
    <message>
        <source>重命名</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>属性</source>
        <translation>Properties</translation>
    </message>
    <message>
        <source>替换路线</source>
        <translation>Replace Route</translation>
    </message>
    <message>
        <source>编辑</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>无法写入恢复副本：%1</source>
        <translation>Cannot write the recovery copy: %1</translation>
    </message>
    <message>
        <source>当前图元：%1</source>
        <translation>Current item: %1</translation>
    </message>
    <message>
        <source>无法使用恢复文件夹 %1：未保存的工作没有恢复副本</source>
        <translation>Cannot use the recovery folder %1: unsaved work has no recovery copy</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>重做</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>路线已不是这一步所改的路线，历史记录已清空。</source>
        <translation>The route is no longer the one this step changed; the history has been cleared.</translation>
    </message>
    <message>
        <source>未命名路线</source>
        <translation>Untitled route</translation>
    </message>
    <message>
        <source>%1（草稿）</source>
        <translation>%1 (draft)</translation>
    </message>
    <message>
        <source>工艺路线 (*.json);;所有文件 (*)</source>
        <translation>Process routes (*.json);;All files (*)</translation>
    </message>
    <message>
        <source>路线有未保存的修改，是否保存？</source>
        <translation>The route has unsaved changes. Save them?</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>无法打开路线。
%1</source>
        <translation>Cannot open the route.
%1</translation>
    </message>
    <message>
        <source>“%1”在打开之后已在磁盘上被修改。
覆盖它将丢失那些修改。</source>
        <translation>“%1” has been changed on disk since it was opened.
Overwriting it will lose those changes.</translation>
    </message>
    <message>
        <source>路线未保存。</source>
        <translation>The route was not saved.</translation>
    </message>
    <message>
        <source>未保存：路线无效</source>
        <translation>Not saved: the route is invalid</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>无法保存路线。
%1</source>
        <translation>Cannot save the route.
%1</translation>
    </message>
    <message>
        <source>已保存 %1</source>
        <translation>Saved %1</translation>
    </message>
    <message>
        <source>无法保存草稿。
%1</source>
        <translation>Cannot save the draft.
%1</translation>
    </message>
    <message>
        <source>已保存草稿 %1</source>
        <translation>Saved the draft %1</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>无法写入图片。
%1</source>
        <translation>Cannot write the picture.
%1</translation>
    </message>
    <message>
        <source>已导出 %1</source>
        <translation>Exported %1</translation>
    </message>
    <message>
        <source>wfstudio 上次没有正常退出。是否恢复%1未保存的工作？</source>
        <translation>wfstudio did not exit normally last time. Recover the unsaved work%1?</translation>
    </message>
    <message>
        <source>“%1”中</source>
        <translation> in “%1”</translation>
    </message>
    <message>
        <source>恢复</source>
        <translation>Recover</translation>
    </message>
    <message>
        <source>无法读取恢复文件，已将它保留为 %1。
%2</source>
        <translation>Cannot read the recovery file; it has been kept as %1.
%2</translation>
    </message>
    <message>
        <source>“%1”已不在磁盘上</source>
        <translation>“%1” is no longer on disk</translation>
    </message>
    <message>
        <source>“%1”已在磁盘上被修改。
重新载入将丢弃这里未保存的修改。是否重新载入？</source>
        <translation>“%1” has been changed on disk.
Reloading discards the unsaved changes here. Reload it?</translation>
    </message>
    <message>
        <source>“%1”已在磁盘上被修改。是否重新载入？</source>
        <translation>“%1” has been changed on disk. Reload it?</translation>
    </message>
    <message>
        <source>未命名</source>
        <translation>untitled</translation>
    </message>
    <message>
        <source>PNG 图片 (*.png)</source>
        <translation>PNG pictures (*.png)</translation>
    </message>
    <message>
        <source>SVG 图形 (*.svg)</source>
        <translation>SVG drawings (*.svg)</translation>
    </message>
    <message>
        <source>PDF 文档 (*.pdf)</source>
        <translation>PDF documents (*.pdf)</translation>
    </message>
    <message>
        <source>文件已不存在，已从最近的文件列表中移除：
%1</source>
        <translation>The file no longer exists and has been removed from the recent files:
%1</translation>
    </message>
    <message>
        <source>比较</source>
        <translation>Compare</translation>
    </message>
    <message>
        <source>工艺卡 (*.pdf *.html *.csv *.md)</source>
        <translation>Route sheets (*.pdf *.html *.csv *.md)</translation>
    </message>
    <message>
        <source>导出工艺卡</source>
        <translation>Export Route Sheet</translation>
    </message>
    <message>
        <source>无法写入工艺卡。
%1</source>
        <translation>Could not write the route sheet.
%1</translation>
    </message>
    <message>
        <source>已导出工艺卡 %1</source>
        <translation>Exported the route sheet %1</translation>
    </message>
    <message>
        <source>工艺卡预览</source>
        <translation>Route Sheet Preview</translation>
    </message>
</context>
</TS>
