// O que as telas precisam saber da janela principal: onde ela está e como se encaixam nela.
#pragma once

class QWidget;

/// A janela principal registra-se aqui ao ser criada (e passa nullptr ao ser destruída).
void DefinirJanelaPrincipal(QWidget* Janela);
/// A janela principal, ou nullptr quando ela não existe.
QWidget* JanelaPrincipal();

/// A página de aba (de um QTabWidget) que tem a tela como filha direta; nullptr se a tela não
/// está encaixada numa aba.
QWidget* AbaHospedeira(const QWidget* Tela);

/// Percorre os controles abaixo de Pai: cada botão rápido (QToolButton) passa a ter a fonte
/// azul-marinho sob o mouse e branca fora dele.
void ConfigurarSpeedButtons(QWidget* Pai);
