#pragma once
// One row of a troop's formation: the offset of each slot in the troop's own frame, the map point
// where each slot stands now and the soldier who fills it. While the troop marches, its movement
// steps every row along the route section the row is on; the row keeps its distance to the row
// ahead by a small speed correction and swings round the pivot of a turn, so the front rows wheel
// first and the rows behind follow when they reach the corner. The soldiers then walk to the
// points of their slots.
#include <cstdint>

#include "base/Vector2D.h"
#include "map/TramoRuta.h"

class CArchivo;
class CContextoSerializacion;
class CSegmentoMuralla;
class CTropa;

class CFilaFormacion {
public:
    CFilaFormacion() = default;
    ~CFilaFormacion() { Liberar(); }
    CFilaFormacion(const CFilaFormacion&) = delete;
    CFilaFormacion& operator=(const CFilaFormacion&) = delete;

    // A row of the troop with that many slots, all empty, at the troop's walking speed. 0, or 1
    // for a negative count or when out of memory.
    [[nodiscard]] int Init(CTropa* tropa, int32_t numero, int32_t posiciones, float velocidad);

    // One tick on the current section; true when the row has nothing more to do on it.
    bool Actualizar();
    // Prepares a straight section from where the row stands now; nothing when empezar is false.
    void IniciarRecto(bool empezar);
    // Prepares the current section with the progress measured from its start (negative when the
    // row is still behind it and conSigno is true).
    void IniciarDesdeInicio(bool conSigno);
    // Prepares a turn section.
    void IniciarGiro();
    // The row's centre: its only slot, the troop's position in a scattered formation, else the
    // midpoint of its first and last slots.
    TVector2D DarCentro(TVector2D* centro) const;

    // The row record; loading takes the troop from the context and the section from its
    // movement's route, which must be loaded first. A slot count that differs from the row's or
    // that the bytes left cannot hold fails with 1 and allocates nothing.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    // --- fields the movement and the troop's formation code read and set ---
    int32_t DarNumPosiciones() const { return nPosiciones; }
    TVector2D* DarDesplazamientos() { return pDesplazamientos; }
    const TVector2D* DarDesplazamientos() const { return pDesplazamientos; }
    TVector2D* DarPosiciones() { return pPosiciones; }
    const TVector2D* DarPosiciones() const { return pPosiciones; }
    int32_t* DarIdsUnidades() { return pIdsUnidades; }
    const int32_t* DarIdsUnidades() const { return pIdsUnidades; }
    TNodoTramo* DarNodoTramo() const { return pNodoTramo; }
    void PonerNodoTramo(TNodoTramo* nodo) { pNodoTramo = nodo; }
    CSegmentoMuralla* DarUnionMuralla() const { return pUnionMuralla; }
    void PonerUnionMuralla(CSegmentoMuralla* union_) { pUnionMuralla = union_; }
    bool EstaTerminada() const { return bTerminada != 0; }
    void PonerTerminada(bool valor) { bTerminada = valor ? 1 : 0; }
    float DarVelocidad() const { return fVelocidad; }
    void PonerVelocidad(float velocidad) { fVelocidad = velocidad; }
    float DarCorreccion() const { return fCorreccionVelocidad; }
    float DarRecorrido() const { return fRecorrido; }
    void PonerRecorrido(float recorrido) { fRecorrido = recorrido; }
    float DarLongitudTramo() const { return fLongitudTramo; }
    void PonerLongitudTramo(float longitud) { fLongitudTramo = longitud; }
    float DarAnguloGiro() const { return fAnguloGiro; }
    void PonerAnguloGiro(float angulo) { fAnguloGiro = angulo; }
    float DarDesplazamientoFrontal() const { return fDesplazamientoFrontal; }
    float DarDesplazamientoLateral() const { return fDesplazamientoLateral; }
    void PonerDesplazamientoFrontal(float valor) { fDesplazamientoFrontal = valor; }
    void PonerDesplazamientoLateral(float valor) { fDesplazamientoLateral = valor; }
    int32_t DarFilaReferencia() const { return nFilaReferencia; }
    void PonerReferencia(int32_t fila, bool sigueMovimiento) {
        nFilaReferencia = fila;
        bSigueMovimiento = sigueMovimiento ? 1 : 0;
    }
    bool SigueMovimiento() const { return bSigueMovimiento != 0; }
    int32_t DarNumeroFila() const { return nNumeroFila; }
    CTropa* DarTropa() const { return pTropa; }

private:
    void Liberar();
    // The straight rule; ultimo: the section is the row's last.
    bool AvanzarRecto(bool ultimo);
    bool Girar();
    void AjustarVelocidad();
    void AlinearFinRecto();
    void AlinearFinGiro();
    bool EsUltimoTramo() const;
    bool EsDispersa() const;
    bool FormacionDesordenada() const;
    bool OrientaPorTramos() const;
    // Every slot around the base point, turned by the heading and stepped back by the row's
    // forward offset; only the first two, kept on their sides, on a wall.
    void ColocarPosiciones(const TVector2D& base, float angulo);
    // Soldiers of the row within 0.05 of their corrected places are put on them; each is also
    // relieved of its action when terminarAccion.
    void AjustarUnidades(bool terminarAccion);
    // The three slot arrays, each with its count, which must be the row's slot count.
    void SerializarArrays(CArchivo* archivo, int* resultado, int32_t posiciones);

    TVector2D* pDesplazamientos = nullptr;
    float fDesplazamientoFrontal = 0.0f;
    float fDesplazamientoLateral = 0.0f;
    int32_t nFilaReferencia = -1;
    int32_t nNumeroFila = 0;
    TVector2D* pPosiciones = nullptr;
    int32_t* pIdsUnidades = nullptr;
    CSegmentoMuralla* pUnionMuralla = nullptr;  // not owned
    uint8_t reservadoByte = 0;
    uint8_t bTerminada = 0;
    uint8_t bSigueMovimiento = 0;
    TNodoTramo* pNodoTramo = nullptr;  // a node of the movement's route; not owned
    int32_t nPosiciones = 0;
    int32_t reservadoPalabra = 0;
    float fVelocidad = 0.0f;
    CTropa* pTropa = nullptr;
    float fCorreccionVelocidad = 0.0f;
    TVector2D vPuntoGiro;
    float fAnguloGiro = 0.0f;
    TVector2D vOrigen;
    float fRecorrido = 0.0f;
    float fLongitudTramo = 0.0f;
};

// The formation code's layout steps after the slot points are laid out: each row's offsets from
// the troop's position in its own frame, its forward and lateral offsets (0 in a scattered
// formation), and who each row keeps its distance to. Returns the row just ahead of the troop's
// position, which the troop's body keeps level with (-1 none).
int32_t CalcularDesplazamientosFilas(CFilaFormacion* filas, int32_t numFilas,
                                     const TVector2D& posicion, float orientacion,
                                     bool desordenada);
