#pragma once

// While it lives, new instance edit movies do not start playing (the "auto_play_movies_created"
// preference is off); the preference is put back as it was.
class Instance_Edit_Auto_Play_Off {
public:
    Instance_Edit_Auto_Play_Off();
    ~Instance_Edit_Auto_Play_Off();
    Instance_Edit_Auto_Play_Off(const Instance_Edit_Auto_Play_Off&) = delete;
    Instance_Edit_Auto_Play_Off& operator=(const Instance_Edit_Auto_Play_Off&) = delete;

private:
    bool was_;
};
