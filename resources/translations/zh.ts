<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AlertChoiceGroup</name>
    <message>
        <source>Desktop alerts</source>
        <translation>桌面提醒</translation>
    </message>
    <message>
        <source>Fire alarm triggered</source>
        <translation>消防联动触发</translation>
    </message>
    <message>
        <source>Terminals offline</source>
        <translation>终端离线</translation>
    </message>
    <message>
        <source>Connection lost</source>
        <translation>连接中断</translation>
    </message>
    <message>
        <source>Connection restored</source>
        <translation>连接恢复</translation>
    </message>
</context>
<context>
    <name>BaseSetNameDialog</name>
    <message>
        <source>Set Name</source>
        <translation>修改名称</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Setting Error!</source>
        <translation>设置失败！</translation>
    </message>
</context>
<context>
    <name>DesktopAlerts</name>
    <message>
        <source>…</source>
        <translation>等</translation>
    </message>
    <message>
        <source>Terminals offline</source>
        <translation>终端离线</translation>
    </message>
    <message>
        <source>%1 terminals offline: %2</source>
        <translation>%1 台终端离线：%2</translation>
    </message>
    <message>
        <source>Fire alarm triggered</source>
        <translation>消防联动触发</translation>
    </message>
    <message>
        <source>%1: channel %2 triggered</source>
        <translation>%1：通道 %2 触发</translation>
    </message>
    <message>
        <source>Connection restored</source>
        <translation>连接已恢复</translation>
    </message>
    <message>
        <source>Connection lost</source>
        <translation>连接中断</translation>
    </message>
    <message>
        <source>The console is connected to the server again.</source>
        <translation>管理中心已重新连接服务器。</translation>
    </message>
    <message>
        <source>The connection to the server was lost.</source>
        <translation>与服务器的连接已中断。</translation>
    </message>
</context>
<context>
    <name>FamilyTile</name>
    <message>
        <source>Click to show the offline devices of this family</source>
        <translation>点击查看这一类的离线设备</translation>
    </message>
    <message>
        <source>Total %1  Online %2  Offline %3  Busy %4</source>
        <translation>共 %1  在线 %2  离线 %3  忙 %4</translation>
    </message>
    <message>
        <source>Not listed yet</source>
        <translation>尚未获取列表</translation>
    </message>
</context>
<context>
    <name>FrameTitleBar</name>
    <message>
        <source>Minimize</source>
        <translation>最小化</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>最大化</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>还原</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>HourlyChart</name>
    <message>
        <source>Reading the log database…</source>
        <translation>正在读取日志数据库…</translation>
    </message>
    <message>
        <source>The log database cannot be reached: no chart.</source>
        <translation>无法连接日志数据库，不显示图表。</translation>
    </message>
    <message>
        <source>The logs are read through the server: no chart.</source>
        <translation>日志经服务器读取，不显示图表。</translation>
    </message>
    <message>
        <source>Terminal log events</source>
        <translation>终端日志（条/小时）</translation>
    </message>
    <message>
        <source>Talk log calls</source>
        <translation>通话（次/小时）</translation>
    </message>
</context>
<context>
    <name>InfoCenterMgr</name>
    <message>
        <source>Programme Source</source>
        <translation>预案音源</translation>
    </message>
    <message>
        <source>Terminal Manage</source>
        <translation>终端管理</translation>
    </message>
    <message>
        <source>Terminal Type</source>
        <translation>终端类型</translation>
    </message>
    <message>
        <source>Advanced Setup </source>
        <translation>高级设置</translation>
    </message>
    <message>
        <source>User Log</source>
        <translation>用户日志</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>录音</translation>
    </message>
    <message>
        <source>Player</source>
        <translation>播放终端</translation>
    </message>
    <message>
        <source>Server Mic</source>
        <translation>服务器话筒</translation>
    </message>
    <message>
        <source>Call Mic</source>
        <translation>呼叫话筒</translation>
    </message>
    <message>
        <source>Emergency Mic</source>
        <translation>紧急话筒</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>采集终端</translation>
    </message>
    <message>
        <source>TTS</source>
        <translation>语音合成</translation>
    </message>
    <message>
        <source>Media Mgr</source>
        <translation>媒体管理</translation>
    </message>
    <message>
        <source>Server Group</source>
        <translation>话筒分组</translation>
    </message>
    <message>
        <source>Region Mgr</source>
        <translation>区域管理</translation>
    </message>
    <message>
        <source>System Setting</source>
        <translation>系统设置</translation>
    </message>
    <message>
        <source>Talkback Record</source>
        <translation>对讲录音</translation>
    </message>
    <message>
        <source>Overview</source>
        <translation>总览</translation>
    </message>
</context>
<context>
    <name>MemberEditDialog</name>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>名称：</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>The name cannot be empty!</source>
        <translation>名称不能为空！</translation>
    </message>
</context>
<context>
    <name>MemberListPage</name>
    <message>
        <source>New</source>
        <translation>新建</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>编号</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Add Error!</source>
        <translation>添加失败！</translation>
    </message>
    <message>
        <source>Edit Error!</source>
        <translation>修改失败！</translation>
    </message>
    <message>
        <source>Delete current record?</source>
        <translation>确定删除当前记录？</translation>
    </message>
    <message>
        <source>Delete Error!</source>
        <translation>删除失败！</translation>
    </message>
</context>
<context>
    <name>OvBaseDialog</name>
    <message>
        <source>Manager Center</source>
        <translation>管理中心</translation>
    </message>
</context>
<context>
    <name>OvBaseLevelCtr</name>
    <message>
        <source>Current user does not have permission to edit!</source>
        <translation>当前用户没有编辑权限！</translation>
    </message>
</context>
<context>
    <name>TerminalLogType</name>
    <message>
        <source>Call Mic</source>
        <translation>呼叫话筒</translation>
    </message>
    <message>
        <source>Server Mic</source>
        <translation>服务器话筒</translation>
    </message>
    <message>
        <source>Emergency Mic</source>
        <translation>紧急话筒</translation>
    </message>
    <message>
        <source>Player</source>
        <translation>播放终端</translation>
    </message>
    <message>
        <source>Mobile Device</source>
        <translation>移动设备</translation>
    </message>
</context>
<context>
    <name>overviewtexts</name>
    <message>
        <source>Player terminals</source>
        <translation>播放终端</translation>
    </message>
    <message>
        <source>Paging microphones</source>
        <translation>服务器话筒</translation>
    </message>
    <message>
        <source>Call microphones</source>
        <translation>呼叫话筒</translation>
    </message>
    <message>
        <source>Emergency microphones</source>
        <translation>紧急话筒</translation>
    </message>
    <message>
        <source>Mobile devices</source>
        <translation>移动设备</translation>
    </message>
    <message>
        <source>Capture terminals</source>
        <translation>采集终端</translation>
    </message>
    <message>
        <source>Speech synthesis</source>
        <translation>语音合成</translation>
    </message>
    <message>
        <source>Fire-alarm linkage</source>
        <translation>消防联动</translation>
    </message>
    <message>
        <source>Fire alarm</source>
        <translation>消防触发</translation>
    </message>
    <message>
        <source>Short circuit</source>
        <translation>短路</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>离线</translation>
    </message>
    <message>
        <source>Channel %1</source>
        <translation>通道 %1</translation>
    </message>
    <message>
        <source> triggered</source>
        <translation> 触发</translation>
    </message>
    <message>
        <source>Loudspeaker line short-circuited</source>
        <translation>扬声器线路短路</translation>
    </message>
    <message>
        <source>offline</source>
        <translation>离线</translation>
    </message>
    <message>
        <source>online</source>
        <translation>上线</translation>
    </message>
    <message>
        <source>added (%1)</source>
        <translation>新增（%1）</translation>
    </message>
    <message>
        <source>deleted (%1)</source>
        <translation>已删除（%1）</translation>
    </message>
    <message>
        <source>fire alarm cleared</source>
        <translation>消防恢复</translation>
    </message>
    <message>
        <source>loudspeaker short circuit</source>
        <translation>扬声器短路</translation>
    </message>
    <message>
        <source>loudspeaker line normal</source>
        <translation>扬声器线路恢复正常</translation>
    </message>
    <message>
        <source>started</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Connection to the server lost</source>
        <translation>与服务器的连接中断</translation>
    </message>
    <message>
        <source>Connected to the server again</source>
        <translation>已重新连接服务器</translation>
    </message>
    <message>
        <source>Plan</source>
        <translation>预案</translation>
    </message>
    <message>
        <source>Fire alarm / manual</source>
        <translation>消防/人工</translation>
    </message>
    <message>
        <source>Timer task</source>
        <translation>定时任务</translation>
    </message>
    <message>
        <source>Integration task</source>
        <translation>对接任务</translation>
    </message>
</context>
<context>
    <name>OvMessageBox</name>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>OvOverviewForm</name>
    <message>
        <source>Overview: the connection to the server is lost; the state as of %1</source>
        <translation>总览：与服务器的连接已断开，以下是 %1 时的状态</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>告警</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>设备</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>详情</translation>
    </message>
    <message>
        <source>First seen</source>
        <translation>首次发现</translation>
    </message>
    <message>
        <source>Offline devices only (Esc shows all)</source>
        <translation>仅显示离线设备（Esc 显示全部）</translation>
    </message>
    <message>
        <source>Tomorrow %1</source>
        <translation>明天 %1</translation>
    </message>
    <message>
        <source>Overview</source>
        <translation>总览</translation>
    </message>
    <message>
        <source>Alarms</source>
        <translation>告警</translation>
    </message>
    <message>
        <source>Double-click opens the device on its page</source>
        <translation>双击打开设备所在页面</translation>
    </message>
    <message>
        <source>Tasks</source>
        <translation>任务</translation>
    </message>
    <message>
        <source>Running now</source>
        <translation>正在运行</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Scheme</source>
        <translation>方案</translation>
    </message>
    <message>
        <source>Since</source>
        <translation>开始于</translation>
    </message>
    <message>
        <source>Next executions (enabled schemes)</source>
        <translation>即将执行（已启用的方案）</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>任务</translation>
    </message>
    <message>
        <source>Execution</source>
        <translation>执行时间</translation>
    </message>
    <message>
        <source>Events since login</source>
        <translation>登录以来的事件</translation>
    </message>
    <message>
        <source>Filter events…</source>
        <translation>筛选事件…</translation>
    </message>
    <message>
        <source>Log database, last 24 hours</source>
        <translation>日志数据库（近 24 小时）</translation>
    </message>
</context>
<context>
    <name>OvTerTableWidgetStr</name>
    <message>
        <source>close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>open</source>
        <translation>开启</translation>
    </message>
</context>
<context>
    <name>OvPlayerInfoForm</name>
    <message>
        <source>IP Amplifier</source>
        <translation>IP网络功放</translation>
    </message>
    <message>
        <source>Player Terminal</source>
        <translation>网络播放终端</translation>
    </message>
    <message>
        <source>Column Speaker</source>
        <translation>网络音柱</translation>
    </message>
    <message>
        <source>Ceiling Speaker</source>
        <translation>网络吸顶音箱</translation>
    </message>
    <message>
        <source>Audio Decoder</source>
        <translation>网络解码模块</translation>
    </message>
    <message>
        <source>Network Terminal</source>
        <translation>网络终端</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>空闲</translation>
    </message>
    <message>
        <source>Broadcasting</source>
        <translation>广播中</translation>
    </message>
    <message>
        <source>Mic Broadcast</source>
        <translation>话筒广播</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>报警</translation>
    </message>
    <message>
        <source>EmergencyBroadcast</source>
        <translation>紧急广播</translation>
    </message>
    <message>
        <source>Off Line</source>
        <translation>离线</translation>
    </message>
    <message>
        <source>Amp Warning</source>
        <translation>功放报警</translation>
    </message>
    <message>
        <source>Open Circuit</source>
        <translation>开路</translation>
    </message>
    <message>
        <source>Pass</source>
        <translation>正常</translation>
    </message>
    <message>
        <source>Short Circuit</source>
        <translation>短路</translation>
    </message>
    <message>
        <source>Checking</source>
        <translation>检测中</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Setting Error!</source>
        <translation>设置失败！</translation>
    </message>
    <message>
        <source>Delete current record?</source>
        <translation>确定删除当前记录？</translation>
    </message>
    <message>
        <source>Delete Error!</source>
        <translation>删除失败！</translation>
    </message>
    <message>
        <source>Terminal can not be removed without offline!</source>
        <translation>终端不在离线状态，不能删除！</translation>
    </message>
    <message>
        <source>Can&apos;t check speaker when terminal not idle!</source>
        <translation>终端不在空闲状态，不能检测喇叭！</translation>
    </message>
</context>
<context>
    <name>OvMediaViewCtrl</name>
    <message>
        <source>Folder</source>
        <translation>文件夹</translation>
    </message>
    <message>
        <source>Media File</source>
        <translation>媒体文件</translation>
    </message>
</context>
<context>
    <name>OvMediaMgrForm</name>
    <message>
        <source>Play</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>Please choose a file to play!</source>
        <translation>请选择要播放的文件！</translation>
    </message>
    <message>
        <source>New Dir</source>
        <translation>新建目录</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Name contains illegal characters!</source>
        <translation>名称包含非法字符！</translation>
    </message>
    <message>
        <source>Setting Error!</source>
        <translation>设置失败！</translation>
    </message>
    <message>
        <source>Delete chosen media?</source>
        <translation>确定删除所选媒体？</translation>
    </message>
    <message>
        <source>Delete failed</source>
        <translation>删除失败</translation>
    </message>
</context>
<context>
    <name>CallStationPage</name>
    <message>
        <source>Attribute</source>
        <translation>属性</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Button Call Config Read Error!</source>
        <translation>读取按键呼叫配置失败！</translation>
    </message>
</context>
<context>
    <name>OvCallStationCells</name>
    <message>
        <source>Login Out</source>
        <translation>离线</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>空闲</translation>
    </message>
    <message>
        <source>Sound Source Broadcast</source>
        <translation>音源广播</translation>
    </message>
    <message>
        <source>Mic Broadcast</source>
        <translation>话筒广播</translation>
    </message>
    <message>
        <source>Ring By Call</source>
        <translation>呼叫振铃</translation>
    </message>
    <message>
        <source>Talking</source>
        <translation>通话中</translation>
    </message>
    <message>
        <source>Monitor</source>
        <translation>监听</translation>
    </message>
    <message>
        <source>EmergencyBroadcast</source>
        <translation>紧急广播</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Right Move</source>
        <translation>右移</translation>
    </message>
    <message>
        <source>Up Move</source>
        <translation>上移</translation>
    </message>
    <message>
        <source>Down Move</source>
        <translation>下移</translation>
    </message>
    <message>
        <source>Left Move</source>
        <translation>左移</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>绿色</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>黄色</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>红色</translation>
    </message>
</context>
<context>
    <name>OvCapInfoForm</name>
    <message>
        <source>Medium </source>
        <translation>中</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>高</translation>
    </message>
    <message>
        <source>General</source>
        <translation>普通</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>空闲</translation>
    </message>
    <message>
        <source>Broadcasting</source>
        <translation>广播中</translation>
    </message>
    <message>
        <source>Off Line</source>
        <translation>离线</translation>
    </message>
    <message>
        <source>Attributes</source>
        <translation>属性</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>CaptureList</source>
        <translation>采集器列表</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>编号</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>CapVol</source>
        <translation>采集音量</translation>
    </message>
    <message>
        <source>Samplerate</source>
        <translation>采样率</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Setting Error!</source>
        <translation>设置失败！</translation>
    </message>
</context>
<context>
    <name>OvFAlarmChannelDialog</name>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
</context>
<context>
    <name>OvFAlarmInfoForm</name>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>编号</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
</context>
<context>
    <name>OvFAlarmSettingDialog</name>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
</context>
<context>
    <name>OvM26InfoForm</name>
    <message>
        <source>Call Mic</source>
        <translation>呼叫话筒</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>编号</translation>
    </message>
    <message>
        <source>Is AEC</source>
        <translation>回声消除</translation>
    </message>
    <message>
        <source>Is PPT</source>
        <translation>按键讲话</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>Setting Error!</source>
        <translation>设置失败！</translation>
    </message>
    <message>
        <source>Button Call Config Setting Error!</source>
        <translation>按键呼叫设置失败！</translation>
    </message>
</context>
<context>
    <name>OvM26SettingDialog</name>
    <message>
        <source>Mic Setting</source>
        <translation>话筒设置</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>The name cannot be empty!</source>
        <translation>名称不能为空！</translation>
    </message>
</context>
<context>
    <name>OvM35SettingDialog</name>
    <message>
        <source>Mic Setting</source>
        <translation>话筒设置</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>The name cannot be empty!</source>
        <translation>名称不能为空！</translation>
    </message>
    <message>
        <source>Setting Error!</source>
        <translation>设置失败！</translation>
    </message>
    <message>
        <source>Setting Call Book Error!</source>
        <translation>呼叫列表设置失败！</translation>
    </message>
    <message>
        <source>Setting Transfer Book Error!</source>
        <translation>转接列表设置失败！</translation>
    </message>
    <message>
        <source>Setting Monitor List Error!</source>
        <translation>监听列表设置失败！</translation>
    </message>
    <message>
        <source>Setting Ss Task List Error!</source>
        <translation>音源任务列表设置失败！</translation>
    </message>
    <message>
        <source>Setting Region List Error!</source>
        <translation>分区列表设置失败！</translation>
    </message>
</context>
<context>
    <name>OvM37InfoForm</name>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>编号</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
</context>
<context>
    <name>OvM48InfoForm</name>
    <message>
        <source>Emergency Phone</source>
        <translation>紧急电话</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>编号</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>Move Mode</source>
        <translation>移动方式</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Text Content</source>
        <translation>文字内容</translation>
    </message>
    <message>
        <source>Setting Error!</source>
        <translation>设置失败！</translation>
    </message>
    <message>
        <source>Button Call Config Setting Error!</source>
        <translation>按键呼叫设置失败！</translation>
    </message>
    <message>
        <source>Led Config Setting Error!</source>
        <translation>LED显示设置失败！</translation>
    </message>
</context>
<context>
    <name>OvM48SettingDialog</name>
    <message>
        <source>Mic Setting</source>
        <translation>话筒设置</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>The name cannot be empty!</source>
        <translation>名称不能为空！</translation>
    </message>
</context>
<context>
    <name>OvMicInfoForm</name>
    <message>
        <source>Off Line</source>
        <translation>离线</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>空闲</translation>
    </message>
    <message>
        <source>Mic to Broadcast</source>
        <translation>话筒广播</translation>
    </message>
    <message>
        <source>Mic Call Ring</source>
        <translation>话筒呼叫振铃</translation>
    </message>
    <message>
        <source>Talkbacking</source>
        <translation>对讲中</translation>
    </message>
    <message>
        <source>Monitor Terminal</source>
        <translation>监听终端</translation>
    </message>
    <message>
        <source>Mic Stop Service</source>
        <translation>话筒停止服务</translation>
    </message>
    <message>
        <source>Server Mic</source>
        <translation>服务器话筒</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>编号</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>Mic Book Read Error!</source>
        <translation>读取话筒名单失败！</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
</context>
<context>
    <name>OvSetCapDialog</name>
    <message>
        <source>Set Name</source>
        <translation>修改名称</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>The name cannot be empty！</source>
        <translation>名称不能为空！</translation>
    </message>
</context>
<context>
    <name>OvTtsInfoForm</name>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>TTS List</source>
        <translation>TTS列表</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>编号</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Setting Error!</source>
        <translation>设置失败！</translation>
    </message>
    <message>
        <source>Off Line</source>
        <translation>离线</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>空闲</translation>
    </message>
    <message>
        <source>Begin Work</source>
        <translation>开始工作</translation>
    </message>
    <message>
        <source>Working</source>
        <translation>工作中</translation>
    </message>
    <message>
        <source>End Work</source>
        <translation>结束工作</translation>
    </message>
</context>
<context>
    <name>removal</name>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Delete current record?</source>
        <translation>确定删除当前记录？</translation>
    </message>
    <message>
        <source>Terminal can not be removed without offline!</source>
        <translation>终端不在离线状态，不能删除！</translation>
    </message>
    <message>
        <source>Delete Error!</source>
        <translation>删除失败！</translation>
    </message>
</context>
<context>
    <name>LogExportDialog</name>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
</context>
<context>
    <name>LogPageBase</name>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Talkback log server connect error!</source>
        <translation>连接日志服务器失败！</translation>
    </message>
</context>
<context>
    <name>MemberPickTable</name>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>编号</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP地址</translation>
    </message>
</context>
<context>
    <name>MicGroup</name>
    <message>
        <source>All Ring</source>
        <translation>同时振铃</translation>
    </message>
    <message>
        <source>Ring Least First</source>
        <translation>振铃最少优先</translation>
    </message>
    <message>
        <source>Answer Least First</source>
        <translation>接听最少优先</translation>
    </message>
    <message>
        <source>Talk Least First</source>
        <translation>通话最少优先</translation>
    </message>
    <message>
        <source>Fixed Order</source>
        <translation>固定顺序</translation>
    </message>
</context>
<context>
    <name>OvBaseTaskMgrForm</name>
    <message>
        <source>Task List</source>
        <translation>任务列表</translation>
    </message>
    <message>
        <source>New</source>
        <translation>新建</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Add Error!</source>
        <translation>添加失败！</translation>
    </message>
    <message>
        <source>Edit Error!</source>
        <translation>修改失败！</translation>
    </message>
    <message>
        <source>Delete current record?</source>
        <translation>确定删除当前记录？</translation>
    </message>
    <message>
        <source>Delete Error!</source>
        <translation>删除失败！</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Broadcast Type</source>
        <translation>广播类型</translation>
    </message>
    <message>
        <source>State</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Play Volume</source>
        <translation>播放音量</translation>
    </message>
    <message>
        <source>Unknow</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>运行中</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>空闲</translation>
    </message>
    <message>
        <source>Illegality</source>
        <translation>非法</translation>
    </message>
    <message>
        <source>Cap Broadcast</source>
        <translation>采集广播</translation>
    </message>
    <message>
        <source>TTS Broadcast</source>
        <translation>语音合成广播</translation>
    </message>
    <message>
        <source>Mic Broadcast</source>
        <translation>话筒广播</translation>
    </message>
    <message>
        <source>File Play Broadcast</source>
        <translation>文件广播</translation>
    </message>
    <message>
        <source>Task is runnig, it is not editable!</source>
        <translation>任务正在运行，不可编辑！</translation>
    </message>
    <message>
        <source>Mic broadcast it is not editable!</source>
        <translation>话筒广播任务不可编辑！</translation>
    </message>
</context>
<context>
    <name>OvExecTimeDialog</name>
    <message>
        <source>Name:</source>
        <translation>名称：</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
</context>
<context>
    <name>OvExecTimeViewCtrl</name>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
</context>
<context>
    <name>OvMicGroupEditDialog</name>
    <message>
        <source>Mic Group New</source>
        <translation>新建话筒分组</translation>
    </message>
    <message>
        <source>Mic Group Edit</source>
        <translation>编辑话筒分组</translation>
    </message>
    <message>
        <source>Rule:</source>
        <translation>振铃规则：</translation>
    </message>
    <message>
        <source>Ring Time:</source>
        <translation>振铃时间：</translation>
    </message>
</context>
<context>
    <name>OvMicGroupInfoForm</name>
    <message>
        <source>Servet Group List</source>
        <translation>服务器分组列表</translation>
    </message>
    <message>
        <source>Rule</source>
        <translation>振铃规则</translation>
    </message>
    <message>
        <source>Ring Time</source>
        <translation>振铃时间</translation>
    </message>
    <message>
        <source>Server Mic</source>
        <translation>服务器话筒</translation>
    </message>
</context>
<context>
    <name>OvPlanTaskEditDialog</name>
    <message>
        <source>New</source>
        <translation>新建</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>New Sound Source Task</source>
        <translation>新建音源任务</translation>
    </message>
    <message>
        <source>Sound Source Task Edit</source>
        <translation>编辑音源任务</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>The name cannot be empty!</source>
        <translation>名称不能为空！</translation>
    </message>
    <message>
        <source>Play time con&apos;t be 0!</source>
        <translation>播放时长不能为0！</translation>
    </message>
    <message>
        <source>Play counts con&apos;t be 0!</source>
        <translation>播放次数不能为0！</translation>
    </message>
    <message>
        <source>Please select play file!</source>
        <translation>请选择播放文件！</translation>
    </message>
    <message>
        <source>Please select terminal!</source>
        <translation>请选择终端！</translation>
    </message>
    <message>
        <source>Tts content can&apos;t be empty!</source>
        <translation>语音合成内容不能为空！</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
</context>
<context>
    <name>OvRegionEditDialog</name>
    <message>
        <source>Region New</source>
        <translation>新建分区</translation>
    </message>
    <message>
        <source>Region Edit</source>
        <translation>编辑分区</translation>
    </message>
</context>
<context>
    <name>OvRegionMgrForm</name>
    <message>
        <source>Region List</source>
        <translation>分区列表</translation>
    </message>
    <message>
        <source>Player</source>
        <translation>播放终端</translation>
    </message>
</context>
<context>
    <name>OvSystemSettingForm</name>
    <message>
        <source>Backup Files (*.backup)</source>
        <translation>备份文件 (*.backup)</translation>
    </message>
</context>
<context>
    <name>OvTalkRecordForm</name>
    <message>
        <source>Play</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
</context>
<context>
    <name>OvTaskMediaListViewCtrl</name>
    <message>
        <source>Media Name</source>
        <translation>媒体名称</translation>
    </message>
    <message>
        <source>File Size</source>
        <translation>文件大小</translation>
    </message>
</context>
<context>
    <name>OvTimerTaskEditDialog</name>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Please select play file!</source>
        <translation>请选择播放文件！</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Talk Log</source>
        <translation>通话日志</translation>
    </message>
    <message>
        <source>Begin Time</source>
        <translation>开始时间</translation>
    </message>
    <message>
        <source>End Time</source>
        <translation>结束时间</translation>
    </message>
    <message>
        <source>Caller Code</source>
        <translation>主叫编号</translation>
    </message>
    <message>
        <source>Caller Name</source>
        <translation>主叫名称</translation>
    </message>
    <message>
        <source>Called Code</source>
        <translation>被叫编号</translation>
    </message>
    <message>
        <source>Called Name</source>
        <translation>被叫名称</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Content</source>
        <translation>内容</translation>
    </message>
    <message>
        <source>Record List</source>
        <translation>录音列表</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Terminal Log</source>
        <translation>终端日志</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日期</translation>
    </message>
    <message>
        <source>Terminal Id</source>
        <translation>终端编号</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP地址</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>动作</translation>
    </message>
    <message>
        <source>User Log</source>
        <translation>用户日志</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>用户名</translation>
    </message>
</context>
<context>
    <name>QtSchemeInfo</name>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
</context>
<context>
    <name>QtSchemePropertyDialog</name>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
</context>
<context>
    <name>TalkType</name>
    <message>
        <source>EmergencyHelp</source>
        <translation>紧急求助</translation>
    </message>
    <message>
        <source>Talkback</source>
        <translation>对讲</translation>
    </message>
    <message>
        <source>Broadcast</source>
        <translation>广播</translation>
    </message>
    <message>
        <source>Login Out</source>
        <translation>注销</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>空闲</translation>
    </message>
    <message>
        <source>Sound Source Broadcast</source>
        <translation>音源广播</translation>
    </message>
    <message>
        <source>Mic Broadcast</source>
        <translation>话筒广播</translation>
    </message>
    <message>
        <source>Ring By Call</source>
        <translation>呼叫振铃</translation>
    </message>
    <message>
        <source>TalkingMonitor</source>
        <translation>通话监听</translation>
    </message>
</context>
<context>
    <name>TaskCommonFields</name>
    <message>
        <source>Play Time</source>
        <translation>播放时长</translation>
    </message>
    <message>
        <source>Play Counts</source>
        <translation>播放次数</translation>
    </message>
    <message>
        <source>File Play Broadcast</source>
        <translation>文件广播</translation>
    </message>
    <message>
        <source>Cap Broadcast</source>
        <translation>采集广播</translation>
    </message>
    <message>
        <source>TTS Broadcast</source>
        <translation>语音合成广播</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>名称：</translation>
    </message>
    <message>
        <source>Volume:</source>
        <translation>音量：</translation>
    </message>
    <message>
        <source>Source:</source>
        <translation>音源：</translation>
    </message>
    <message>
        <source>Play times or counts must be selected!</source>
        <translation>必须选择播放时长或播放次数！</translation>
    </message>
</context>
<context>
    <name>TaskSourcePages</name>
    <message>
        <source>Listen</source>
        <translation>试听</translation>
    </message>
    <message>
        <source>Please choose a file to listen to!</source>
        <translation>请选择要试听的文件！</translation>
    </message>
    <message>
        <source>Play List</source>
        <translation>播放列表</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>编号</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP地址</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
</context>
<context>
    <name>TrayAlerts</name>
    <message>
        <source>Connected, every device online</source>
        <translation>已连接，设备全部在线</translation>
    </message>
    <message>
        <source>Some devices offline</source>
        <translation>部分设备离线</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>告警</translation>
    </message>
    <message>
        <source>Not connected to the server</source>
        <translation>未连接服务器</translation>
    </message>
    <message>
        <source>The desktop has no tray: alerts are not shown</source>
        <translation>桌面没有托盘区，不显示桌面提醒</translation>
    </message>
    <message>
        <source>Show console</source>
        <translation>显示管理中心</translation>
    </message>
    <message>
        <source>Mute alerts for 1 hour</source>
        <translation>提醒静音 1 小时</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>退出</translation>
    </message>
</context>
<context>
    <name>MediaPlayerPanel</name>
    <message>
        <source>Play or pause (Space)</source>
        <translation>播放或暂停（空格键）</translation>
    </message>
    <message>
        <source>Stop (Esc)</source>
        <translation>停止（Esc 键）</translation>
    </message>
    <message>
        <source>Position: drag to seek</source>
        <translation>播放位置：拖动可跳转</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>音量</translation>
    </message>
    <message>
        <source>The file cannot be played!</source>
        <translation>文件无法播放！</translation>
    </message>
    <message>
        <source>No audio output available</source>
        <translation>没有可用的音频输出</translation>
    </message>
    <message>
        <source>The file %1 cannot be downloaded!</source>
        <translation>文件 %1 无法下载！</translation>
    </message>
    <message>
        <source>Downloading... [%1%]</source>
        <translation>下载中... [%1%]</translation>
    </message>
    <message>
        <source>The file %1 could not be downloaded: it is not on the server or the connection broke.</source>
        <translation>文件 %1 下载失败：服务器上没有该文件或连接已中断。</translation>
    </message>
</context>
</TS>
