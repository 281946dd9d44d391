#pragma once
// The video play list: plays a run of videos full screen in the window. Until the library's own
// work lands a list plays nothing and ends at once.
#include <cstdint>

// Result of the library's exported operations: 0 no error, 1 error.
using TError = int32_t;

class CPlayerAVI {
public:
    static constexpr int kMaxFicheros = 10;
    static constexpr int kLongNombre = 256;

    // Binds the player to the window; 0 on success.
    TError Init(void* ventana);
    void End();
    void ResetFileList();
    // Adds a file to the list; 1 when the list is full.
    TError AddFileToList(const char* nombre);
    int32_t DarNumFicheros() const { return numFicheros_; }
    // Plays the list; returns when it ends or the user aborts it.
    TError PlayList();

private:
    void* ventana_ = nullptr;
    int32_t numFicheros_ = 0;
    char ficheros_[kMaxFicheros][kLongNombre] = {};
};

CPlayerAVI* CreatePlayerAVI();
// Ends and frees a player; null is accepted.
void DestroyPlayerAVI(CPlayerAVI* player);
