# What differs between builds of the app. Override with -D when configuring.
set(LUMO_APPLICATION_ID "com.velmora.lumo.pip" CACHE STRING "The application identifier")
set(LUMO_BUILD_NUMBER "1" CACHE STRING "The build number")
set(LUMO_STORE "play" CACHE STRING "The store that the build is for: amazon, or any other word")
set(LUMO_CONTENT_URL "file://${LUMO_BAKED_DIR}/site/content/" CACHE STRING
    "The content server, ending in a slash")
set(LUMO_SHELF_URL "file://${LUMO_BAKED_DIR}/site/shelf" CACHE STRING
    "The shelf service, without a slash at the end")
set(LUMO_LEGAL_URL "https://www.velmora.example" CACHE STRING "The site of the legal pages")
set(LUMO_SUPPORT_MAILBOX "support@velmora.example" CACHE STRING "Where parents write")
set(LUMO_AMAZON_SUPPORT_MAILBOX "amazon-support@velmora.example" CACHE STRING
    "Where parents write from the build for the Amazon store")
set(LUMO_OWN_APPS "com.velmora.lumo.pip,com.velmora.lumo.garden,com.velmora.lumo.trains" CACHE STRING
    "Three of the maker's own apps, with commas between them")
