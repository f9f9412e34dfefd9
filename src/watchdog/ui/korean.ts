<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
<context>
  <name>CheckLog</name>
  <message><source>Start GKSvrChk</source><translation>GKSvrChk 시작</translation></message>
  <message><source>End GKSvrChk</source><translation>GKSvrChk 종료</translation></message>
  <message><source>Terminate GKServer</source><translation>GKServer 강제 종료</translation></message>
  <message><source>Restart GKServer</source><translation>GKServer 다시 시작</translation></message>
  <message><source>GKServer makes  GKSvrChk close</source><translation>GKServer 정상 종료, GKSvrChk 종료</translation></message>
  <message><source>SQL Server abnormal status</source><translation>SQL 서버 상태 이상.</translation></message>
  <message><source>Checking the SQL Server status.</source><translation>SQL Server 상태 확인 중...</translation></message>
  <message><source>Stop GKSvrChk</source><translation>GKSvrChk 정지</translation></message>
</context>
<context>
  <name>gk::watchdog::CMainFrame</name>
  <message><source>Are you sure that you exit this program?</source><translation>종료하시겠습니까?</translation></message>
  <message><source>View Status</source><translation>내역보기</translation></message>
  <message><source>Start</source><translation>시작</translation></message>
  <message><source>Stop</source><translation>중지</translation></message>
  <message><source>Exit</source><translation>종료</translation></message>
  <message><source>File(&amp;F)</source><translation>파일(&amp;F)</translation></message>
  <message><source>Exit(&amp;X)</source><translation>종료(&amp;X)</translation></message>
  <message><source>Help(&amp;H)</source><translation>도움말(&amp;H)</translation></message>
  <message><source>About GKSvrChk(&amp;A)...</source><translation>GKSvrChk 정보(&amp;A)...</translation></message>
</context>
<context>
  <name>gk::watchdog::CGKSvrChkView</name>
  <message><source>Server replies:</source><translation>서버 응답:</translation></message>
</context>
<context>
  <name>gk::ui::CStatusBar</name>
  <message><source>Ready</source><translation>준비</translation></message>
</context>
<context>
  <name>gk::ui::CAboutDlg</name>
  <message><source>About %1</source><translation>%1 정보</translation></message>
  <message><source>GKSvrChk Version 0.3</source><translation>GKSvrChk 버전 0.3</translation></message>
</context>
</TS>
