#pragma once
// "MenuOpcionesSonido": the five volumes, the channel swap, the acknowledgements, the mute, the
// sound quality and the output device. What the controls show is heard at once: every tick puts
// them into the settings and onto the running sound, so "Atras" must put the snapshot back on it
// as well. The device list comes from the shell's enumeration while the menu is shown.
#include <cstdint>
#include <vector>

#include "frontend/MenuOpcionesEdicion.h"
#include "frontend/ServiciosShell.h"

class CMenuOpcionesSonido : public CMenuOpcionesEdicion {
public:
    // The edited settings.
    struct TOpciones {
        int32_t volumenes[5] = {};  // music, effects, ambience, voices, interface
        bool intercambiarCanales = false;
        bool ackActivado = false;
        bool soundMuted = false;
        bool soundHQ = false;
    };

    void Tick(uint32_t tiempo) override;
    void Desactivar() override;

    const TOpciones& DarInstantanea() const { return instantanea; }
    int32_t DarNumDispositivos() const { return int32_t(dispositivos.size()); }

protected:
    void CargarControles() override;
    void TomarInstantanea() override;
    void Salir() override;
    void Atras() override;
    void Defecto() override;
    void OtroEvento(const TEventoGUI& evento) override;

private:
    static TOpciones Leer();
    static void Escribir(const TOpciones& opciones);
    void LlenarDispositivos();
    // The controls' values into the settings.
    TOpciones DeControles() const;

    TOpciones instantanea;
    std::vector<IServiciosShell::TDispositivoSonido> dispositivos;
};
