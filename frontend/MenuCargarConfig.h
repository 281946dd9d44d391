#pragma once
// "MenuCargarConfig": starts any mission file "Misiones\*.mis" directly, listed by file name.
#include <cstdint>

#include "base/ListadoFicheros.h"
#include "frontend/MenuVentana.h"

class CMenuCargarConfig : public CMenuVentana {
public:
    static constexpr const char* kPatron = "Misiones\\*.mis";

    ~CMenuCargarConfig() override;

    // The window, then the mission files listed; 1 when they cannot be.
    [[nodiscard]] int32_t Init(CGestorPantallas* gestor, const TDescControlGUI& desc,
                               uint32_t flags, const char* parametros) override;
    using CVentanaGUI::Init;
    void End() override;
    // Shown: the game setup freed, the files listed, the last one played chosen.
    void Activar() override;
    bool NotificarEvento(const TEventoGUI& evento) override;

    int32_t DarNumFicheros() const { return ficheros.DarNumElementos(); }

private:
    void Empezar();

    CListaFicheros ficheros;
};
