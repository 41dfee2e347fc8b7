#pragma once

// Where a pop-up of the parent area stands. A request while it loads or is open is ignored.
enum class PopUpState { Closed, Loading, Open };
