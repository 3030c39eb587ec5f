unsigned char far title_screen[]={
'ı',255,0,0,};