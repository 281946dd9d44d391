#pragma once
// The troop emitters by kind: each plays its own marching loops, walking and running, by the
// troop's soldier count, its own halt cue, and the siege machines their loading and launching
// cues. The kinds differ only in their table of sounds.
#include <cstdint>

#include "movement/presentation/EmisorTropa.h"

// How a kind's loop depends on the soldier count: one code, or a series numbered by four or five
// steps of the count.
enum TEscalaSonido : int32_t { ESCALA_NINGUNA = 0, ESCALA_CUATRO = 4, ESCALA_CINCO = 5 };

// A kind's sounds. A code of a numbered scale is its three-letter stem; null is no sound.
struct TSonidosTropa {
    int32_t tipo;
    TEscalaSonido escala;
    const char* andar;
    const char* correr;
    const char* parada;
    const char* paradaCorriendo;
    const char* carga;
    const char* carga2;
    const char* lanzamiento;
};

// The step of a soldier count on a scale: 1 to 4 or 1 to 5; 0 on no scale.
int32_t PasoEscalaSonido(TEscalaSonido escala, int32_t unidades);

class CEmisorTropaTipo : public CEmisorTropa {
public:
    explicit CEmisorTropaTipo(const TSonidosTropa& nuevos) : sonidos(nuevos) {}

    int32_t DarTipo() const override { return sonidos.tipo; }
    void EmpezarSonidoMarcha(bool forzado) override;
    // Played whether the troop is seen or not.
    void TerminarSonidoMarcha() override;
    void CargarMaquina() override;
    void CargarMaquina2() override;
    void LanzarMaquina() override;

private:
    // The code of the stem at the troop's step on the kind's scale.
    uint32_t CodigoEscala(const char* nombre) const;
    // Plays the cue (if any) once at the troop when it is seen.
    void TocarMaquina(const char* nombre) const;

    const TSonidosTropa& sonidos;
};

extern const TSonidosTropa kSonidosAriete;
extern const TSonidosTropa kSonidosBallestaMovil;
extern const TSonidosTropa kSonidosCarro;
extern const TSonidosTropa kSonidosCatapulta;
extern const TSonidosTropa kSonidosCaballeria;
extern const TSonidosTropa kSonidosInfanteria;
extern const TSonidosTropa kSonidosInfanteriaPesada;
extern const TSonidosTropa kSonidosTorreAsalto;

class CEmisorAriete final : public CEmisorTropaTipo {
public:
    CEmisorAriete() : CEmisorTropaTipo(kSonidosAriete) {}
};
class CEmisorBallestaMovil final : public CEmisorTropaTipo {
public:
    CEmisorBallestaMovil() : CEmisorTropaTipo(kSonidosBallestaMovil) {}
};
class CEmisorCarro final : public CEmisorTropaTipo {
public:
    CEmisorCarro() : CEmisorTropaTipo(kSonidosCarro) {}
};
class CEmisorCatapulta final : public CEmisorTropaTipo {
public:
    CEmisorCatapulta() : CEmisorTropaTipo(kSonidosCatapulta) {}
};
class CEmisorCaballeria final : public CEmisorTropaTipo {
public:
    CEmisorCaballeria() : CEmisorTropaTipo(kSonidosCaballeria) {}
};
class CEmisorInfanteria final : public CEmisorTropaTipo {
public:
    CEmisorInfanteria() : CEmisorTropaTipo(kSonidosInfanteria) {}
};
class CEmisorInfanteriaPesada final : public CEmisorTropaTipo {
public:
    CEmisorInfanteriaPesada() : CEmisorTropaTipo(kSonidosInfanteriaPesada) {}
};
class CEmisorTorreAsalto final : public CEmisorTropaTipo {
public:
    CEmisorTorreAsalto() : CEmisorTropaTipo(kSonidosTorreAsalto) {}
};
