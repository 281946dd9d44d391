#pragma once
// The writer of camera sequence files: each call appends one step for the camera's current state,
// so that a player can lay down a camera track while watching a game. The first call creates the
// file; it stays open until the writer goes. Lines end with CR LF and numbers are written in the C
// locale, as the sequence reader expects.
#include <cstdint>

class CCamara;
class CFichero;

class CGrabadorCamara {
public:
    static constexpr int32_t kMsPorTick = 66;

    CGrabadorCamara() = default;
    ~CGrabadorCamara();
    CGrabadorCamara(const CGrabadorCamara&) = delete;
    CGrabadorCamara& operator=(const CGrabadorCamara&) = delete;

    // One step at the interface's tick: follow the entity the camera follows, stay when it has
    // just stopped following, or go to the point it looks at over the time since the last step.
    // 0, or 1 when the file cannot be created (the next call tries again).
    [[nodiscard]] int32_t GrabarPaso(const char* fichero, const CCamara& camara, uint32_t tick);
    void Cerrar();

    bool EstaSiguiendo() const { return siguiendo; }

private:
    [[nodiscard]] int Escribir(const char* linea);

    CFichero* ficheroCam = nullptr;
    int32_t tiempoCam = 0;
    int32_t ultimoTiempoCam = 0;
    // The last step written followed an entity.
    bool siguiendo = false;
};
