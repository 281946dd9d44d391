// The built-in functions every mission script may call: the engine's own, then those for
// handles, waits and timers, then those of the mission's objectives, then the game's families,
// each in its own block. Scripts include this file and call only what it declares.
Fun {
  void Print(...);
  bool ActivarTrigger(string nombre);
  bool DesactivarTrigger(string nombre);
  bool DestruirTrigger(string nombre);
  bool GetAsyncKeyState(string tecla);
  void DisposeHandle(handle* h);
  bool Wait(handle h);
  bool WaitBool(bool condicion);
  bool HandleDisparado(handle h);
  bool HandleInicializado(handle h);
  handle CrearTimer(float milisegundos);
  handle CrearSemaforo(void);
  handle CrearHandle(string tipo, ...);
  void AgregarObjetivoMision(handle objetivo, string clave);
  void EliminarObjetivoMision(handle objetivo);
  void IndicarObjetivoCumplido(handle objetivo);
  void IndicarObjetivoFracasado(handle objetivo);
  void IndicarObjetivoPendiente(handle objetivo);
  void ObjetivosMisionCambiados(void);
  bool HayObjetivosPendientes(void);
}

// Statistics, messages and mission state.
Fun {
  float DarUnidadesMuertas(string civilizacion);
  float DarUnidadesMatadas(string civilizacion);
  void MensajeChat(...);
  void MensajeChatJuego(string clave);
  float DarTiempoTranscurrido(void);
  float DarUnidadesVivas(string civilizacion);
  bool EstructuraDestruida(string estructura);
  float DarNumeroAleatorio(float minimo, float maximo);
  float DarTropasVivasDeGrupo(string grupo);
  float DarTropasMuertasDeGrupo(string grupo);
  bool EstaCivilizacionCurada(string civilizacion);
  bool EsEstructuraAtacada(string estructura, ...);
  void FinalizarMision(bool victoria);
  float DarNumPueblosConqDestr(...);
  float DarDificultadMision(void);
  void DarExpCiv(float puntos, string civilizacion);
  void DarExpCenturion(float puntos, string unidad);
  void DarPHCiv(float puntos, string civilizacion);
  float DarVidaGrupo(string grupo);
  void ActivarInferioridad(bool activa);
  void PonerSubtitulo(string texto, float ancho, float alto);
  void QuitarSubtitulo(void);
}
// Zones: made by script or found by name, who entered or left them this tick, who stands inside.
Fun {
  handle CrearZonaRectangular(float x1, float z1, float x2, float z2);
  handle CrearZonaEliptica(float x, float z, float radio1, float radio2);
  handle CrearZonaPoligonal(float x, float z, ...);
  handle DarZonaPorNombre(string zona);
  bool HaEntradoCivilizacion(handle zona, float civilizaciones);
  bool HaEntradoCivilizacionPorNombre(string zona, float civilizaciones);
  bool HanEntradoCivilizacionesEnZona(string zona, ...);
  bool HaSalidoCivilizacion(handle zona, float civilizaciones);
  float DarPorcentajeTropasEnZona(string civilizacion, string zona);
  float DarNumUnidadesEnZona(string civilizacion, string zona);
  bool EstaUnidadEnZona(handle buffer, string zona);
  bool HayTipoUnidadEnZona(string tipo, string zona);
}
// Order restrictions: an order forbidden or allowed again for a type (empty for every type) and
// a civilization (empty for every civilization).
Fun {
  void IntroducirRestriccionUnidad(string orden, string tipo, string civilizacion);
  void IntroducirRestriccionEstructura(string orden, string tipo, string civilizacion);
  void IntroducirRestriccionHabilidad(string orden, string habilidad, string civilizacion);
  void QuitarRestriccionUnidad(string orden, string tipo, string civilizacion);
  void QuitarRestriccionEstructura(string orden, string tipo, string civilizacion);
  void QuitarRestriccionHabilidad(string orden, string habilidad, string civilizacion);
}
// Troop queries and watch buffers: a troop by its name or a soldier's, and records kept in a
// buffer handle to notice damage or a soldier's death between two passes.
Fun {
  bool HaEntradoTropaEnZona(string zona, string tropa);
  bool EstaTropaViva(string tropa);
  bool TropaRecibeDanyo(string tropa);
  void InitBufferVidaTropa(handle buffer, string tropa);
  bool TropaHaRecibidoDanyo(handle buffer);
  bool HayEnemigosEnRadioVision(string tropa);
  bool HayEnemigosEnRadioVisionALaredonda(string tropa, float radio);
  bool HaRecibidoAvisoAtaque(string tropa);
  void InitBufferIdUnidad(handle buffer, string tropa);
  bool EstaUnidadViva(handle buffer);
  bool TropaEstaEnCivilizacion(string tropa, string civilizacion);
}
// Civilizations and alliances: sides made, made neutral, allied and parted; structures and
// fortresses handed over; troops held in place; troops a side sees or stands near recruited.
Fun {
  handle CrearCivilizacion(string nombre, string raza, float color, string control);
  void NeutralizarCivilizacion(string civilizacion, bool neutral);
  handle DarCivilizacion(string civilizacion);
  void AvisoCivilizacion(string civilizacion, float x, float z);
  bool EstaPuebloConquistado(string civilizacion, string pueblo);
  void CrearAlianzaPorNombre(string civilizacion, string otra);
  void RomperAlianzaPorNombre(string civilizacion, string otra);
  bool EstanAliadas(string civilizacion, string otra);
  void CivilizacionSetMantenerPosicion(string civilizacion, bool mantener);
  void CambiarBandoEstructura(string estructura, string civilizacion);
  void CambiarBandoFortaleza(string fortaleza, string civilizacion);
  bool VisibleTropaDeOtraCiv(string civilizacion, string otra, ...);
  bool ReclutarTropasVisibles(string civilizacion, string otra, ...);
  bool ReclutarTropasCerca(string tropa, string civilizacion, float radio);
  void MaxTropasCiv(string civilizacion, float maximo);
}
