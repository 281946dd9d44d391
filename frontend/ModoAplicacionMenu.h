#pragma once
// The front-end menus' application mode. Until the menus land it shows an empty frame.
#include <cstdint>

#include "app/ModoAplicacion.h"

class CModoAplicacionMenu : public CModoAplicacion {
public:
    CModoAplicacionMenu() = default;
    ~CModoAplicacionMenu() override;

    int32_t Init(int32_t argumento) override;
    bool End() override;
    bool Actualizar(uint32_t tiempo) override;
    void Interpolar(float fraccion) override;
    void Render() override;
    CGestorSuperficies* DarGestorSuperficies() override { return nullptr; }

    int32_t DarFramesDibujados() const { return framesDibujados_; }

    // Tests make the next Init fail.
    static void SimularFalloInit(bool fallar);

private:
    int32_t framesDibujados_ = 0;
};
