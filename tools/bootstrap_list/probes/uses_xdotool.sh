#!/usr/bin/env bash
# A script that needs a package the bootstrap below leaves out.
xdotool search --name Ixtarolo
