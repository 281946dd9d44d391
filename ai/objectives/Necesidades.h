#pragma once
// A troop need is a wish for troops that waits for its strategy's next planning step: an
// objective records one when it wants reinforcement, support or troops against enemies, and a
// skirmish strategy records one when an ally calls for support or points at a village. At that
// step the need is asked once to make a troop request, then deleted by its owner.
#include <cstdint>
#include <vector>

#include "ai/objectives/Objetivo.h"
#include "base/Vector2D.h"

class CArchivo;
class CCerebroIA;
class CContextoSerializacion;
class CPeticion;
class CReservaTropas;

// Need type codes: what the owner saves before each need's record.
enum TTipoNecesidad : int32_t {
    NECESIDAD_REFUERZO = 0,
    NECESIDAD_APOYO = 1,
    NECESIDAD_ATAQUE_TROPAS = 2,
    NECESIDAD_CONQUISTA = 3,
};

class CNecesidadTropas {
public:
    CNecesidadTropas() = default;
    virtual ~CNecesidadTropas() = default;
    CNecesidadTropas(const CNecesidadTropas&) = delete;
    CNecesidadTropas& operator=(const CNecesidadTropas&) = delete;

    virtual void End() { activo = false; }
    // True when a request was made and added to the candidates, or when nothing is needed.
    virtual bool CrearPeticion(std::vector<CPeticion*>* /*candidatas*/,
                               CReservaTropas* /*reserva*/) {
        return false;
    }
    // 0, or 1 without archive or context, else the archive's first error.
    [[nodiscard]] virtual int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);
    virtual int32_t GetTipo() const = 0;

    CCerebroIA* DarCerebro() const { return cerebro; }
    int32_t DarIdObjetivo() const { return idObjetivo; }
    bool DarSirveAOtraCivilizacion() const { return sirveAOtraCivilizacion; }
    int32_t DarCivilizacionServida() const { return civilizacionServida; }
    bool EstaActivo() const { return activo; }

protected:
    void IniciarBase(CCerebroIA* nuevoCerebro, int32_t nuevoIdObjetivo, bool sirve,
                     int32_t civilizacion);

private:
    CCerebroIA* cerebro = nullptr;
    int32_t idObjetivo = -1;  // -1: the strategy asked for another civilization
    bool sirveAOtraCivilizacion = false;
    int32_t civilizacionServida = -1;  // player index, -1 none
    bool activo = false;
};

class CNecesidadRefuerzo : public CNecesidadTropas {
public:
    // 0.
    int Init(CCerebroIA* cerebro, int32_t idObjetivo, const TPuntoRefuerzo& punto,
             int32_t roles, int32_t potenciaMinima, int32_t potenciaMaxima, bool sinPeticion,
             int32_t reserva);
    bool CrearPeticion(std::vector<CPeticion*>* candidatas, CReservaTropas* reserva) override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t GetTipo() const override { return NECESIDAD_REFUERZO; }

    const TPuntoRefuerzo& DarPunto() const { return punto; }
    int32_t DarRoles() const { return roles; }
    int32_t DarPotenciaMinima() const { return potenciaMinima; }
    int32_t DarPotenciaMaxima() const { return potenciaMaxima; }
    bool DarSinPeticion() const { return sinPeticion; }

private:
    TPuntoRefuerzo punto;
    int32_t roles = 0;  // ROL_* bits still missing
    int32_t potenciaMinima = 0;
    int32_t potenciaMaxima = 0;
    bool sinPeticion = false;
    int32_t reserva = -1;  // kept and saved only
};

class CNecesidadApoyo : public CNecesidadTropas {
public:
    // 0.
    int Init(CCerebroIA* cerebro, bool sirveAOtraCivilizacion, int32_t civilizacionServida,
             int32_t idObjetivo, const TVector2D& punto, float distanciaMaxima,
             int32_t potenciaMinima, int32_t potenciaMaxima, bool prioritario,
             bool esperarAlAcabar);
    bool CrearPeticion(std::vector<CPeticion*>* candidatas, CReservaTropas* reserva) override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t GetTipo() const override { return NECESIDAD_APOYO; }

    const TVector2D& DarPunto() const { return punto; }
    float DarDistanciaMaxima() const { return distanciaMaxima; }
    int32_t DarPotenciaMinima() const { return potenciaMinima; }
    int32_t DarPotenciaMaxima() const { return potenciaMaxima; }
    bool DarPrioritario() const { return prioritario; }
    bool DarEsperarAlAcabar() const { return esperarAlAcabar; }

private:
    TVector2D punto{};
    float distanciaMaxima = 0.0f;
    int32_t potenciaMinima = 0;
    int32_t potenciaMaxima = 0;
    bool prioritario = false;  // the strategy's own objectives give troops too
    bool esperarAlAcabar = false;
};

class CNecesidadAtaqueTropas : public CNecesidadTropas {
public:
    // 0, or 1 (nothing kept) without a target list.
    int Init(CCerebroIA* cerebro, int32_t idObjetivo, int32_t clave, int32_t potenciaMinima,
             int32_t potenciaMaxima, float distanciaMaxima2, const TVector2D& punto,
             const std::vector<int32_t>* objetivos);
    void End() override;
    bool CrearPeticion(std::vector<CPeticion*>* candidatas, CReservaTropas* reserva) override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t GetTipo() const override { return NECESIDAD_ATAQUE_TROPAS; }

    int32_t DarClave() const { return clave; }
    const std::vector<int32_t>& DarObjetivos() const { return objetivos; }

private:
    int32_t clave = 0;  // handed back to the asking objective with the new objective's id
    int32_t potenciaMinima = 0;
    int32_t potenciaMaxima = 0;
    float distanciaMaxima2 = 0.0f;
    TVector2D punto{};
    std::vector<int32_t> objetivos;  // enemy troop handles
};

class CNecesidadConquista : public CNecesidadTropas {
public:
    // 0.
    int Init(CCerebroIA* cerebro, bool sirveAOtraCivilizacion, int32_t civilizacionServida,
             int32_t idObjetivo, int32_t idPueblo);
    bool CrearPeticion(std::vector<CPeticion*>* candidatas, CReservaTropas* reserva) override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t GetTipo() const override { return NECESIDAD_CONQUISTA; }

    int32_t DarIdPueblo() const { return idPueblo; }

private:
    int32_t idPueblo = -1;
};

// An owned need as its owner stores it: a presence byte, then its type and record. Loading
// makes it by type into *necesidad (null when absent); an unknown type fails with 1.
[[nodiscard]] int SerializarNecesidad(CArchivo* archivo, CContextoSerializacion* contexto,
                                      CNecesidadTropas** necesidad);
