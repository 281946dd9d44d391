#pragma once
// Objectives come from three places: a mission script names a kind and gives its values, the
// strategies make concrete objectives themselves, and loading re-creates each objective empty
// from its type code before its record is read. Here are the kinds' names, both factories and
// the script creators, the troop-need factory, and the objective every kind that has no class
// of its own yet is made as.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "ai/objectives/Objetivo.h"
#include "ai/tactics/ParametrosIA.h"

class CMundo;

// An objective of a kind whose own class has not landed: it keeps its type code, what its
// creator looked up (a destination, a leader troop, a village, the objective it reinforces),
// the troops' roles and the script's parameters. It plans nothing and gives its troops up
// like any unsettled objective.
class CObjetivoProvisional : public CObjetivo {
public:
    explicit CObjetivoProvisional(int32_t tipo) : tipo(tipo) {}

    void Preparar() override { preparado = true; }
    void Comenzar() override { comenzado = true; }
    int32_t GetTipo() const override { return tipo; }
    int32_t PotenciaDeseada() const override { return 0; }
    void ListarTropasLibres(std::vector<TTropaLibreListada>* /*lista*/) override {}
    bool TropaAnyadida(int32_t idTropa, const TRolTropa* rol) override;
    void TropaQuitada(int32_t idTropa) override;
    // The base's keywords, and every name and value pair kept for the script.
    int SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                 int tamMensaje) override;
    // The base's flags, then a bool the script set.
    bool GetFlag(const char* nombre) const override;
    // The destination, else (0, 0).
    void GetPosicion(TVector2D* punto) const override;
    // The base record, then the type's looked-up values.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;

    bool EstaPreparado() const { return preparado; }
    bool EstaComenzado() const { return comenzado; }
    // The role the troop came with, or null.
    const TRolTropa* DarRol(int32_t idTropa) const;
    std::unique_ptr<TRolTropa> DarRolTropa(int32_t idTropa) const override;
    void PonerDestino(const TVector2D& punto) {
        destino = punto;
        tieneDestino = true;
    }
    bool DarDestino(TVector2D* punto) const;
    void PonerLider(int32_t idTropa) { lider = idTropa; }
    int32_t DarLider() const { return lider; }
    void PonerObjetivoRefuerzo(int32_t idObjetivo) { objetivoRefuerzo = idObjetivo; }
    int32_t DarObjetivoRefuerzo() const { return objetivoRefuerzo; }
    void PonerIdPueblo(int32_t idPueblo) { pueblo = idPueblo; }
    int32_t DarIdPueblo() const { return pueblo; }
    const CParametrosIA& DarParametros() const { return parametros; }

private:
    int32_t tipo;
    bool preparado = false;
    bool comenzado = false;
    std::vector<std::pair<int32_t, TRolTropa>> roles;  // by troop handle
    TVector2D destino{};
    bool tieneDestino = false;
    int32_t lider = -1;
    int32_t objetivoRefuerzo = -1;
    int32_t pueblo = -1;
    CParametrosIA parametros;
};

// The kind's script name ("ConquistaPueblo2" ...), "Objetivo Desconocido" outside 0 to 24.
const char* NombreTipoObjetivo(int32_t tipo);
// The code of the kind name, compared without regard to case; -1 when unknown.
int32_t BuscarTipoObjetivo(const char* nombre);

// An empty objective of the type for loading (nothing initialised), or null outside 0 to 24.
CObjetivo* CrearObjetivoPorTipo(int32_t tipo);
// A new objective of the type, initialised on the brain; null outside 0 to 24.
CObjetivo* CrearObjetivoIniciado(int32_t tipo, CCerebroIA* cerebro);

// The objective of the kind the first value names, made by the kind's creator from the values
// after it on the strategy's brain, marked as made by a script; neither listed, registered nor
// started. Null with the creator's message (cut to tamMensaje and terminated) on error.
CObjetivo* CrearObjetivoPorNombre(CMundo* mundo, CEstrategia* estrategia,
                                  const CValorScript* valores, int cuenta, char* mensaje,
                                  int tamMensaje);

// An empty troop need of type 0 to 3 for loading, or null.
CNecesidadTropas* CrearNecesidadPorTipo(int32_t tipo);
