#pragma once
// The bridge: a structure whose walkable deck follows its definition's surface (flat or an
// arch), stamped on the logic map like any structure and kept in the map's list of bridges.
// Troops cross it as ground. A buildable bridge can be damaged and burnt: fire hurts the soldiers
// on its middle, its destruction kills those on it, and once taken out a scaffold takes its place
// so that it can be built again. A bridge that is not buildable takes no damage at all.
#include <cstdint>

#include "map/MapaLogico.h"
#include "structures/Estructura.h"

class CUnidad;

// Save-game class code of a bridge.
constexpr int kCodigoClasePuente = 7;

class CPuente : public CEstructura {
public:
    ~CPuente() override { End(); }

    int DarCodigoClase() const override { return kCodigoClasePuente; }
    int DarClaseEstructura() const override { return kCodigoClasePuente; }
    using CEstructura::Init;
    // The structure's Init, then the kind word and an empty deck sample list.
    int Init(const TVector3& posicion, float angulo, const char* nombreDefinicion,
             const char* nombre, CMundo* mundo, bool cargarModelo) override;
    void End() override;
    void Actualizar() override;
    // The approach point: a troop's bank point (or a passable point beside it), else the
    // structure's answer held to the definition's adjusting half extents.
    void DarPosicion(const CEnte* quienPregunta, TVector2D* punto, int* idMuralla) const override;
    bool RecibirDanyo(int32_t danyo, int32_t tipoDanyo, const TVector2D& punto) override;
    bool EsAtacablePara(int jugador) const override;
    // A buildable bridge leaves a scaffold instead of ruins.
    void MostrarRuinas() override;
    // A buildable bridge kills the soldiers on its middle as it goes.
    void Retirar() override;
    int ReiniciarMiembros() override;
    // Deck samples, the side contour, and picking triangles over the deck.
    void CrearTriangulos() override;
    bool ProyectarContorno(IRenderContext* contexto, TPuntoPantalla* puntos,
                           int32_t* numero) override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // Out of the map's list of bridges too.
    void QuitarDelMapa() override {
        if (DarMapa()) {
            DarMapa()->QuitarPuente(this);
        }
    }

    // Whether the point lies on the deck: inside the outline, or inside the covered cells for a
    // bridge placed without one.
    bool ContienePunto(const TVector2D& punto) const;
    bool RectanguloContieneCasilla(int x, int y) const;
    // Height of the deck: the definition's surface, or the height it was given without one.
    float DarAltura(const TVector2D& punto) const;
    // Whether the soldier stands on the middle of the deck (the first and last fifth of the
    // length are the banks).
    bool EstaEnMitad(const CUnidad* unidad) const;
    // The first point stepping across the deck, away from the water, that is off the outline, off
    // the map or over passable ground; the point itself when it is not on the deck.
    TVector2D BuscarOrilla(const TVector2D& punto) const;

    // The cells it covers: first column, first row, columns, rows.
    void PonerRectangulo(int32_t columna, int32_t fila, int32_t columnas, int32_t filas);
    void PonerAlturaTablero(float altura) { alturaTablero = altura; }
    const CVectorDinamico<TVector3>& DarMuestras() const { return muestras; }
    const CVectorDinamico<TVector3>& DarContornoLateral() const { return contornoLateral; }

private:
    // Every soldier on the middle that takes the blow: damage of the kind, its own hit points
    // when danyo is negative. The troops hurt are listed once each, in order, when asked.
    void DanyarSoldadosEnMitad(int32_t danyo, int32_t tipoDanyo, CLista<int32_t>* tropas);
    // The bridge falls: each soldier of the troops near it that stands on its middle dies.
    void MatarSoldadosSobrePuente();
    void CrearMuestras();
    void CrearContornoLateral();

    CVectorDinamico<TVector3> muestras;
    CVectorDinamico<TVector3> contornoLateral;
    float alturaTablero = 0.0f;
};
