/*
 * Fixes the number of each command, grouped by menu and not by value. The values fall into a low
 * block, 616 to 807, which is taken without a gap, a high block from 53268 up, and two ranges
 * between them for items made at run time. Windows passes a command id in 16 bits of WM_COMMAND,
 * so a new one must stay below 65536 and clear of both ranges. Many neighbours form runs whose
 * suffix can be worked out from the value; keep such runs whole and in order.
 */
#pragma once

// Command ids of the menus, shortcut keys and buttons. Menu 143 names each one
// of the groups below (the name under which the settings file stores shortcut
// keys); the prefix ID_ is added here only. The last groups are the ids menu
// 143 does not name, so no shortcut key can be stored for them.

// File
#define ID_FILE_OPEN               57601
// Next and previous are neighbours, but the parent folder's id lies far off at 797, so the three
// are no run.
#define ID_OPEN_NEXT               617
#define ID_OPEN_PREV               618
#define ID_OPEN_PARENT             797
#define ID_SKIP_EMPTY_FOLDER       620
#define ID_RELOAD                  53276
#define ID_EXPLORER                804
#define ID_SHELL_OPEN              53279
#define ID_OPEN_LINK_TARGET        803
#define ID_OPEN_FOLDER_LINK_TARGET 755
#define ID_AS_WALLPAPER            802
#define ID_SETTING                 53275
#define ID_SETTING_DESIGN          721
#define ID_APP_EXIT                57665

// Edit
#define ID_EDIT_CUT                57635
#define ID_EDIT_COPY               57634
#define ID_COPY_AS_ORIGINAL        621
#define ID_COPY_AS_RESIZED         622
#define ID_COPY_AS_SNAPSHOT        623
#define ID_EDIT_PASTE              57637
#define ID_EDIT_PASTE_LINK         57638
#define ID_DELETE                  53278
#define ID_DELETE_FOLDER           624
#define ID_EDIT_SELECT_ALL         57642
#define ID_DESELECT_ALL            799
#define ID_AS_FIRST                800
// The angle is 90 * (id - 624): 626 gives 180.
#define ID_ROTATE_90               625
#define ID_ROTATE_180              626
#define ID_ROTATE_270              627

// View
#define ID_VIEW_INFO               628
#define ID_VIEW_SCROLL_BAR         798
#define ID_TOPMOST                 723
#define ID_FULLSCREEN              53272
// Pages and frames share one run, 747 to 750, with up before down in both pairs.
#define ID_PAGE_UP                 747
#define ID_PAGE_DOWN               748
#define ID_FRAME_UP                749
#define ID_FRAME_DOWN              750
// Two pairs with a hole between them: 57714 to 57717 are unassigned, so a test from ID_SCROLL_UP
// to ID_SCROLL_RIGHT takes in more than the four commands.
#define ID_SCROLL_UP               57712
#define ID_SCROLL_DOWN             57713
#define ID_SCROLL_LEFT             57718
#define ID_SCROLL_RIGHT            57719
#define ID_INC_MARGIN_CX           719
#define ID_DEC_MARGIN_CX           720
#define ID_AS_RATIO                801

// Rate
#define ID_RATE_FIT                672
// These two come just before the fixed rates, so a range over the fixed rates has to begin at
// ID_RATE_1_10.
#define ID_RATE_FULL               673
#define ID_RATE_1_10               674
// The fixed rates run from 674 to 694 in rising order, the suffix read as a fraction: 683 is 3/4,
// 684 is 1/1. The loupe has the same 21 steps in the same order, each 42 lower, so 684 pairs with
// 642. A step added to one list alone breaks that pairing.
#define ID_RATE_1_9                675
#define ID_RATE_1_8                676
#define ID_RATE_1_7                677
#define ID_RATE_1_6                678
#define ID_RATE_1_5                679
#define ID_RATE_1_4                680
#define ID_RATE_1_3                681
#define ID_RATE_1_2                682
#define ID_RATE_3_4                683
#define ID_RATE_1_1                684
#define ID_RATE_3_2                685
#define ID_RATE_2_1                686
#define ID_RATE_3_1                687
#define ID_RATE_4_1                688
#define ID_RATE_5_1                689
#define ID_RATE_6_1                690
#define ID_RATE_7_1                691
#define ID_RATE_8_1                692
#define ID_RATE_9_1                693
#define ID_RATE_10_1               694
// The zoom commands lie outside the run of rates.
#define ID_ZOOM_IN                 53280
#define ID_ZOOM_OUT                53281
#define ID_ZOOMING                 751

// Rows
#define ID_SET_ROWS_01             709
// The number of rows is id - 708: 711 gives 3, and 718, the last, gives 10.
#define ID_SET_ROWS_02             710
#define ID_SET_ROWS_03             711
#define ID_SET_ROWS_04             712
#define ID_SET_ROWS_05             713
#define ID_SET_ROWS_06             714
#define ID_SET_ROWS_07             715
#define ID_SET_ROWS_08             716
#define ID_SET_ROWS_09             717
#define ID_SET_ROWS_10             718
// Each mode is followed by its RIGHT variant: 695 and 696, then 697 and 698.
#define ID_MODE_NORMAL             695
#define ID_MODE_NORMAL_RIGHT       696
#define ID_MODE_OPEN               697
#define ID_MODE_OPEN_RIGHT         698
// The first three ids of this run name no fixed ratio; those start at 702. After 1X1 they come in
// pairs with the sides swapped, such as 703 for 3X2 and 704 for 2X3.
#define ID_RATIO_MEDIAN            699
#define ID_RATIO_MEAN              700
#define ID_RATIO_CUSTOM            701
#define ID_RATIO_1X1               702
#define ID_RATIO_3X2               703
#define ID_RATIO_2X3               704
#define ID_RATIO_4X3               705
#define ID_RATIO_3X4               706
#define ID_RATIO_16X9              707
#define ID_RATIO_9X16              708

// Loupe
#define ID_SHOW_LOUPE              629
// In and out come before the fixed loupe rates, which begin at 632.
#define ID_LOUPE_RATE_IN           630
#define ID_LOUPE_RATE_OUT          631
// Same steps as the fixed rates of the view, from 632 to 652.
#define ID_LOUPE_RATE_1_10         632
#define ID_LOUPE_RATE_1_9          633
#define ID_LOUPE_RATE_1_8          634
#define ID_LOUPE_RATE_1_7          635
#define ID_LOUPE_RATE_1_6          636
#define ID_LOUPE_RATE_1_5          637
#define ID_LOUPE_RATE_1_4          638
#define ID_LOUPE_RATE_1_3          639
#define ID_LOUPE_RATE_1_2          640
#define ID_LOUPE_RATE_3_4          641
#define ID_LOUPE_RATE_1_1          642
#define ID_LOUPE_RATE_3_2          643
#define ID_LOUPE_RATE_2_1          644
#define ID_LOUPE_RATE_3_1          645
#define ID_LOUPE_RATE_4_1          646
#define ID_LOUPE_RATE_5_1          647
#define ID_LOUPE_RATE_6_1          648
#define ID_LOUPE_RATE_7_1          649
#define ID_LOUPE_RATE_8_1          650
#define ID_LOUPE_RATE_9_1          651
#define ID_LOUPE_RATE_10_1         652
// As with the rates, the two relative commands precede the fixed sizes.
#define ID_LOUPE_SIZE_IN           653
#define ID_LOUPE_SIZE_OUT          654
// The size is 100 + 50 * (id - 655): 658 gives 250, and 671 gives 900. A size off the 50 step
// would not fit this run.
#define ID_LOUPE_SIZE_100          655
#define ID_LOUPE_SIZE_150          656
#define ID_LOUPE_SIZE_200          657
#define ID_LOUPE_SIZE_250          658
#define ID_LOUPE_SIZE_300          659
#define ID_LOUPE_SIZE_350          660
#define ID_LOUPE_SIZE_400          661
#define ID_LOUPE_SIZE_450          662
#define ID_LOUPE_SIZE_500          663
#define ID_LOUPE_SIZE_550          664
#define ID_LOUPE_SIZE_600          665
#define ID_LOUPE_SIZE_650          666
#define ID_LOUPE_SIZE_700          667
#define ID_LOUPE_SIZE_750          668
#define ID_LOUPE_SIZE_800          669
#define ID_LOUPE_SIZE_850          670
#define ID_LOUPE_SIZE_900          671

// Sort
#define ID_SORT_FNAME              736
// Each order is even and its reverse is the odd number after it, so flipping the lowest bit
// switches between them: 736 and 737, 744 and 745.
#define ID_SORT_FNAME_REV          737
#define ID_SORT_UPDATE_TIME        738
#define ID_SORT_UPDATE_TIME_REV    739
#define ID_SORT_FILE_SIZE          740
#define ID_SORT_FILE_SIZE_REV      741
#define ID_SORT_IMAGE_SIZE         742
#define ID_SORT_IMAGE_SIZE_REV     743
#define ID_SORT_RATIO              744
#define ID_SORT_RATIO_REV          745
// Has no reverse: the number after it, 747, is ID_PAGE_UP.
#define ID_SORT_RANDOM             746

// Filter
#define ID_FILTER_NONE             724
#define ID_FILTER_UNSHARP          725
#define ID_FILTER_MOSAIC           726
#define ID_CC_BALANCE              727
#define ID_CC_LEVEL                728
#define ID_CC_MONO                 729
#define ID_CC_INVERT               730
// Counted from 731, the offsets are 0 for none, 1 for X, 2 for Y and 3 for both, so they can be
// read as two bits. ID_CC_INVERT just before is not part of this set.
#define ID_INVERT_NONE             731
#define ID_INVERT_X                732
#define ID_INVERT_Y                733
#define ID_INVERT_XY               734
#define ID_SPOTLIGHT               735

// Favorite
#define ID_EXPLORER_BOOKMARK       752
// The favourites are not a closed run: 755 between them belongs to ID_OPEN_FOLDER_LINK_TARGET.
#define ID_ADD_FAVORITE            753
#define ID_ADD_FAVORITE_FOLDER     754
#define ID_EXPLORER_FAVORITE       756

// Slideshow
#define ID_PLAY                    757
#define ID_STOP                    758
#define ID_LOOP                    759
#define ID_AUTO_SKIP               760
// The suffixes rise in uneven steps, 3000 to 5000 to 10000, so here the time cannot be computed
// from the id.
#define ID_SLIDESHOW_TIME_0        761
#define ID_SLIDESHOW_TIME_500      762
#define ID_SLIDESHOW_TIME_1000     763
#define ID_SLIDESHOW_TIME_2000     764
#define ID_SLIDESHOW_TIME_3000     765
#define ID_SLIDESHOW_TIME_5000     766
#define ID_SLIDESHOW_TIME_10000    767
#define ID_SLIDESHOW_TIME_60000    768
#define ID_SLIDESHOW_TIME_300000   769
// Up to 779 the suffix is 100 * (id - 769): 774 gives 500.
#define ID_TRANSITION_TIME_100     770
#define ID_TRANSITION_TIME_200     771
#define ID_TRANSITION_TIME_300     772
#define ID_TRANSITION_TIME_400     773
#define ID_TRANSITION_TIME_500     774
#define ID_TRANSITION_TIME_600     775
#define ID_TRANSITION_TIME_700     776
#define ID_TRANSITION_TIME_800     777
#define ID_TRANSITION_TIME_900     778
#define ID_TRANSITION_TIME_1000    779
// From here the step is 1000 and the suffix is 1000 * (id - 778): 780 gives 2000, 783 gives 5000.
#define ID_TRANSITION_TIME_2000    780
#define ID_TRANSITION_TIME_3000    781
#define ID_TRANSITION_TIME_4000    782
#define ID_TRANSITION_TIME_5000    783
// None and random lead the run, so the transitions with a name of their own start at 786 and end
// at 792.
#define ID_TRANSITION_NONE         784
#define ID_TRANSITION_RANDOM       785
#define ID_TRANSITION_OVERLAP      786
#define ID_TRANSITION_FADE         787
#define ID_TRANSITION_CUSTOM_FADE  788
#define ID_TRANSITION_SCROLL       789
#define ID_TRANSITION_WIPE         790
#define ID_TRANSITION_MONO_FADE    791
#define ID_TRANSITION_RIPPLE_FADE  792

// Help
#define ID_OPEN_HOMEPAGE           53268
#define ID_OPEN_USAGE              53269
#define ID_APP_ABOUT               57664

// Commands outside menu 143: the drop, the play panel's and the address bar's
// buttons, context menus and the search menu.
#define ID_OPEN_DROPPED            616
// Lies between ID_OPEN_PREV at 618 and ID_SKIP_EMPTY_FOLDER at 620, though both of those are in
// the File group.
#define ID_SKIP_PREV               619
#define ID_SETTING_SLIDESHOW       722
#define ID_CUSTOM_BUTTON           793
#define ID_BACK                    794
#define ID_FORWARD                 795
#define ID_SEARCH_MENU             796
#define ID_EXPLORER_FOLDER         805
#define ID_KEEP_SEARCH_TEXT        806
// The end of the low block; 808 is the next free number after it.
#define ID_REGEX_SEARCH            807
#define ID_CREATE_FOLDER           53274
#define ID_RENAME                  53277

// Menu items made at run time, inclusive ranges: the bookmark menu's entries
// and the search menu's file-type groups.
#define ID_BOOKMARK_FIRST          20000
// Room for 10000 entries, entry n being 20000 + n. The next number already belongs to the
// file-type groups, so a longer menu would run into them.
#define ID_BOOKMARK_LAST           29999
#define ID_FILE_FILTER_FIRST       30000
// Room for 1000 groups, 30000 to 30999.
#define ID_FILE_FILTER_LAST        30999
